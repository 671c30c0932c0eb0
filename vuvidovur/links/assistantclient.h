#pragma once

#include "platform/core/oledatetime.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace remote {
class Object;
}

namespace vuvidovur::links {

// The planning-assistant engine's class.
inline const QString kAssistantEngineProgId = QStringLiteral("TXAEngine.Engine");

// Message ids of the assistant link.
enum AssistantMessage : int {
    kMsgAssistantEngineError = 59571, // "Tarvex Assistant: " + the engine's description
    kMsgWizardProgram = 59574, // the wizard program's file name
    kMsgCannotConnectEngine = 59576,
    kMsgWizardOutOfMemory = 59577,
    kMsgWizardNotInstalled = 59578,
    kMsgWizardRunError = 59579,
};

// The schedule types of the assistant (the wizard's /SCHTYPE:).
enum AssistantScheduleType : int {
    kBestEngineerForActivity = 1, // FBEA
    kBestEngineerForOrder = 2, // FBEH
    kBestActivityForEngineer = 3, // FBOA
    kBestOrderForEngineer = 4, // FBOH
    kGlobalOrders = 5, // GLOBALH
    kGlobalActivities = 6, // GLOBALA
};
QString ScheduleTypeText(int type);

// Everything the assistant needs of the board, copied on the user-interface thread before a
// worker starts: the worker reads nothing of the document itself.
struct AssistantSetup
{
    QString login;
    QString password;
    QString dataSource;
    QString database;
    bool oracle = false;
    QString serviceCenters; // the settings' selection texts ("^C01^C02")
    QString serviceAreas;
    QString engineMachine; // txaEngineMachine
    QString wizardFolder; // txapath
};

// "^C01^C02 " -> "C01;C02;"; blank codes stay: "^" -> ";", "^C01^" -> "C01;;"
QString MakeSemicolonList(const QString &selection);

// One result line of the engine: "order;line;start;finish;engineer;".
struct AssistantResultRec
{
    QString m_strOrder;
    int m_nLine = 0;
    QString m_strStart;
    QString m_strFinish;
    QString m_strEngineer;

    void Parse(const QString &line);
};

// A result moment "YYYY/MM/DD hh:mm:ss" read by its fixed positions; invalid when it is not one.
core::OleDateTime ParseAssistantMoment(const QString &text);

// Reads the engine's result object line by line (NextText with the batch size 800).
class CAssistantResultReader
{
public:
    explicit CAssistantResultReader(remote::Object &results);
    // The next line; empty when no text is left.
    QString NextLine();

private:
    remote::Object &m_results;
    QString m_text;
    qsizetype m_position = 0;
};

// What the board asks for one item, and what comes back.
struct AssistantRequest
{
    int type = kBestEngineerForOrder; // 1 to 4
    QString order;
    int line = 0;
    QString engineer;
    core::OleDateTime from;
};

struct AssistantAnswer
{
    QString order;
    int line = 0;
    QString engineer;
    core::OleDateTime start;
    core::OleDateTime finish;
};

// A message for the user-interface thread to show (the worker shows nothing itself).
struct AssistantNotice
{
    int id = 0; // a string id
    QString detail; // appended to the string (the engine's description after 59571)
};

// Prepares the engine, runs the wizard and reads the engine's answer, on a worker thread. The
// wait for the wizard ends when it ends or when `cancelled` becomes true (the wizard is then
// ended), so a wizard that hangs never holds the board. The database password goes to the
// engine only when it runs on this computer; an engine elsewhere uses its own stored credentials.
class AssistantClient
{
public:
    explicit AssistantClient(AssistantSetup setup, const std::atomic<bool> *cancelled = nullptr);

    // Runs the wizard for the type, after handing the engine the connection and selection when
    // `engineStep` is set. True when the wizard ended with exit code 0.
    bool RunAssistantWizard(bool engineStep, int type);

    // One order, activity or engineer (types 1 to 4). The answer is the last result line that
    // names what was asked: the order (and line) for types 1 and 2, the engineer for 3 and 4.
    std::optional<AssistantAnswer> ScheduleWithAssistant(const AssistantRequest &request);

    // The message the last call left for the user, if any.
    const std::optional<AssistantNotice> &notice() const { return m_notice; }

    // The wizard's program: txapath, a "/" when it has none at its end, and the program name.
    static QString WizardProgram(const QString &folder);
    // The wizard's argument: " /SCHTYPE:<type>" and, with an engine computer, " /SERVERNAME:<it>".
    static QString WizardArgument(int type, const QString &engineMachine);
    // Whether a computer name means this computer (the engine is then local).
    static bool IsThisComputer(const QString &computer);

private:
    remote::Object createEngine(bool remoteAllowedForLocalhost);
    void putConnection(remote::Object &parameters);

    AssistantSetup m_setup;
    const std::atomic<bool> *m_cancelled;
    std::optional<AssistantNotice> m_notice;
};

} // namespace vuvidovur::links

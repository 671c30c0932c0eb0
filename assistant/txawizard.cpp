// TXAWizard: the planning assistant's wizard. Started by a planning board with its argument
// list "/SCHTYPE:<type> [/SERVERNAME:<computer>]" (the board may pass both in one argument), it
// asks the engine (on that computer, else this one) to run the request the board committed, and
// shows in a window what was placed where and what was not and why.
//
// With /TEST among the arguments, or TXAWIZARD_TEST_MODE=1 in the environment (the board's
// environment is the wizard's), it shows no window and writes the report to standard output.
// Exit codes: 0 the run was done, 1 the engine could not be reached or refused the run, 2 a
// wrong argument list.

#include "assistant/engineobjects.h"
#include "assistant/wizardwindow.h"

#include "platform/remote/client.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

constexpr int kRunFailed = 1;
constexpr int kUsageError = 2;

struct WizardArguments
{
    std::optional<assistant::ScheduleType> type;
    QString serverName;
    bool testMode = false;
};

std::optional<QString> valueOf(const QString &token, QLatin1String switchName)
{
    if (!token.startsWith(switchName, Qt::CaseInsensitive))
        return std::nullopt;
    return token.mid(switchName.size());
}

WizardArguments parseArguments(const QStringList &arguments)
{
    WizardArguments parsed;
    parsed.testMode = qEnvironmentVariable("TXAWIZARD_TEST_MODE") == QLatin1String("1");
    const QStringList tokens = arguments.mid(1).join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        if (const auto type = valueOf(token, QLatin1String("/SCHTYPE:")))
            parsed.type = assistant::scheduleTypeFromText(*type);
        else if (const auto server = valueOf(token, QLatin1String("/SERVERNAME:")))
            parsed.serverName = *server;
        else if (token.compare(QLatin1String("/TEST"), Qt::CaseInsensitive) == 0)
            parsed.testMode = true;
    }
    return parsed;
}

int failed(const WizardArguments &arguments, const QString &message)
{
    if (arguments.testMode)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    else
        QMessageBox::warning(nullptr, QStringLiteral("Tarvex Assistant"), message);
    return kRunFailed;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TXAWizard"));
    const WizardArguments arguments = parseArguments(QApplication::arguments());
    if (!arguments.type) {
        std::fprintf(stderr, "usage: TXAWizard /SCHTYPE:FBEA|FBEH|FBOA|FBOH|GLOBALH|GLOBALA [/SERVERNAME:computer]\n");
        return kUsageError;
    }

    QString report;
    try {
        remote::Object engine = remote::Object::create(assistant::kEngineProgId, arguments.serverName);
        engine.call(QStringLiteral("Schedule"), {assistant::scheduleTypeText(*arguments.type)});
        report = engine.get(QStringLiteral("Report")).toString();
    } catch (const remote::Error &error) {
        return failed(arguments, QStringLiteral("The TXA Engine could not schedule: ") + error.description());
    }

    if (arguments.testMode) {
        std::printf("%s\n", qPrintable(report));
        return 0;
    }
    assistant::WizardWindow window(*arguments.type, assistant::ReportLine::parse(report));
    window.exec();
    return 0;
}

#pragma once

// The planning actions against the ERP client program over a small ERP store, with a
// planning database that a full data copy filled from that store, on SQLite and PostgreSQL.

#include "tests/datacopy/copytestsupport.h"
#include "tests/fixtures/db/testdatabase.h"
#include "vuvidovur/actions/planningactions.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Readable texts in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace actionflow {

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;
using vuvidovur::actions::ActionResult;
using vuvidovur::actions::ActionUi;
using vuvidovur::actions::BarMove;
using vuvidovur::actions::Outcome;
using vuvidovur::actions::PlanningActions;
using vuvidovur::actions::Selection;

// The dispatcher: answers each question from a script (Yes when it runs out) and keeps what
// was asked and told.
struct ScriptedDispatcher : ActionUi
{
    bool Ask(const QString &text, Severity) override;
    void Tell(const QString &text, Severity) override;
    void ShowWaitCursor(bool on) override { waitCursor = on; }
    // "open TEXT after N questions", "step TEXT", "close".
    void OpenProgress(const QString &text) override
    {
        progress << QStringLiteral("open %1 after %2 questions").arg(text).arg(asked.size());
    }
    void StepProgress(const QString &text) override { progress << QStringLiteral("step ") + text; }
    void CloseProgress() override { progress << QStringLiteral("close"); }

    QList<bool> answers;
    QStringList asked;
    QStringList told;
    QStringList progress;
    bool waitCursor = false;
    std::function<void()> onAsk; // runs before each answer
};

class ActionFlow;

// One row of an action's table.
struct FlowCase
{
    const char *name;
    // Prepares the board (and, where a row needs it, the ERP), calls Ready() and runs the action.
    std::function<ActionResult(ActionFlow &)> run;
    Outcome outcome;
    // The ERP functions called, in order; the first call's text up to its output arguments.
    QStringList calls;
    QString firstCall;
    // "OrderQueued SO9000002", "ActivityBarRemoved SO9000005/1/2", ...
    QStringList changes;
    QStringList told;
    // What the board and the planning database hold afterwards (see ActionFlow::Describe);
    // a refusal or a declined action instead finds everything as it was.
    QHash<QString, QString> after;
};

void PrintTo(const FlowCase &flowCase, std::ostream *out);

class ActionFlow : public ::testing::TestWithParam<std::tuple<odbc::Engine, FlowCase>>
{
public:
    // The scenario's engineers (by code order in the store) and the configuration's key.
    QString A, B, C;
    QString configuration;

    // Records as the planning database holds them.
    ServiceOrderRec Order(const QString &orno);
    // The activity with one assignment line's engineer and times.
    ActivityRec Line(const QString &orno, int acln, int asln);
    PlannedActivityRec Plan();

    // The board's lists before the action.
    void OnChart(const ServiceOrderRec &order) { doc->m_ganttOrders.Add(order); }
    void InQueue(const ServiceOrderRec &order) { doc->m_queueOrders.Add(order); }
    void OnChart(const ActivityRec &line) { doc->m_ganttActivities.Add(line); }
    void InQueue(const ActivityRec &activity) { doc->m_queueActivities.Add(activity); }

    Selection Bar(int viewType, const ServiceOrderRec &order, const QString &rowEngineer = {});
    Selection Bar(int viewType, const ActivityRec &line, const QString &rowEngineer = {});
    Selection QueueRow(int viewType, const ServiceOrderRec &order);
    Selection QueueRow(int viewType, const ActivityRec &activity);

    // One moment of the scenario's day (local time).
    core::OleDateTime At(int hour, int minute) const;
    qint64 SecondsAt(int hour, int minute) const;

    // What a description names, as text: "order SO…" (status, engineer, flags, planned times),
    // "activity SO…/1", "lines SO…" (asln:acln:engineer:start-finish), "plan" (the scenario's
    // planned activity), "audit tssoc200|tssoc210|tssoc206", "chart orders", "queue orders",
    // "chart lines", "queue activities", "errlog", "status".
    QString Describe(const QString &what);
    // Every description of the scenario, for "nothing changed".
    QHash<QString, QString> Snapshot();
    // Engineer placeholders {A}, {B}, {C} and {cfg} filled in.
    QString Filled(QString text) const;

    // The board is prepared: what it holds now is what a refusal must leave.
    void Ready() { m_before = Snapshot(); }

    // Runs SQL on the planning database as written.
    void PlanningSql(const QString &sql);
    // The planning database's data source and database, for programs that open it themselves.
    const QString &DataSource() const { return dsn; }
    const vtxtest::TestDatabase &Database() const { return *db; }
    vtxtest::TestDatabase &Database() { return *db; }

    ScriptedDispatcher dispatcher;
    int busy = 0;
    std::unique_ptr<CVuvidovurDoc> doc;
    std::unique_ptr<PlanningActions> actions;
    std::unique_ptr<copytest::ErpFixture> erp;
    QStringList erpCalls;
    // The ERP runs these functions as ever but answers with the value given (an answer the
    // stand-in ERP never gives by itself), by the function's name in the call text.
    QHash<QString, QString> erpAnswers;
    // Runs after the ERP ran the named function, before the board reads its answer: another
    // board's change at that moment.
    QHash<QString, std::function<void()>> erpAfterCall;

protected:
    void SetUp() override;
    void TearDown() override;
    void RunCase(const FlowCase &flowCase);
    // A full data copy of the tables (by their copy ids) from the ERP store into the planning database.
    void CopyTables(std::initializer_list<int> tableIds);
    // The board's settings that reach the planning assistant: the planning database's data source
    // and logon, the wizard beside the system's programs, the engine on this computer, work of every
    // service centre and area.
    void LetTheBoardReachTheAssistant();

private:
    void AddScenario();
    void CopyIntoPlanningDatabase();
    // The ERP works out the finish of work planned at one moment in the engineer's working
    // time: the scenario's engineers work 08:00 to 17:00 every day of its weeks, so that the
    // finishes do not hang on the weekday the tests run.
    void GiveEngineersAWorkingDay();

    std::unique_ptr<vtxtest::TestDatabase> db;
    QTemporaryDir logFolder;
    QString dsn;
    QDate m_day;
    QHash<QString, QString> m_before;
};

// What the tables of flow cases are written with.
namespace tables {

// The scenario's orders (ActionFlow::AddScenario).
inline const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"),
                     SO3 = QStringLiteral("SO9000003"), SO4 = QStringLiteral("SO9000004"),
                     SO5 = QStringLiteral("SO9000005"), SO6 = QStringLiteral("SO9000006"),
                     SO7 = QStringLiteral("SO9000007");

// A text of the string table.
QString T(int id);

// A case's name with the engine it runs on: "FreeOrderOntoAnEngineer_SQLite".
std::string CaseName(const ::testing::TestParamInfo<ActionFlow::ParamType> &info);

} // namespace tables

} // namespace actionflow

// One instantiation of a table of flow cases on both engines.
#define VTX_FLOW_TABLE(fixture, table, cases)                                                                          \
    INSTANTIATE_TEST_SUITE_P(table, fixture, ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(cases)),   \
                             ::actionflow::tables::CaseName)

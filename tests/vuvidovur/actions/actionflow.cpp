/*
 * Runs planning actions against a real planning database and a real ERP client process, and
 * compares what they leave behind with a table of expected results. Setup seeds an ERP store with
 * scenario orders, copies it into the planning database, then connects a document through a
 * connector that records the calls. RunCase executes one action and checks its outcome, the ERP
 * calls, the board changes, the messages and the stored data, which Describe renders as short
 * texts. The main function prepares the private environment that the client processes share with
 * the tests.
 */
#include "actionflow.h"

#include "datacopy/copyengine.h"
#include "erp/businessobjects.h"
#include "erp/row.h"
#include "platform/odbc/recordset.h"
#include "platform/remote/remote.h"
#include "tests/fixtures/app/xvfbdisplay.h"
#include "tests/vuvidovur/links/clientprocesses.h"
#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/links/remoteerpclient.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace actionflow {
namespace {

const QString kClient = QStringLiteral(VELMCLIENT_PATH);

// The ERP client as the board reaches it, with every call text kept. A function named in
// `answers` runs as ever, then answers with the value given there.
class RecordingApplication : public ErpApplication
{
public:
    // Only the inner application is owned. The call list and both tables are held by reference, so
    // they must outlive this object, and entries a test adds after connecting still take effect.
    RecordingApplication(std::unique_ptr<ErpApplication> inner, QStringList &calls,
                         const QHash<QString, QString> &answers, const QHash<QString, std::function<void()>> &after)
        : m_inner(std::move(inner))
        , m_calls(calls)
        , m_answers(answers)
        , m_after(after)
    {
    }
    qint32 CallTimeout() override { return m_inner->CallTimeout(); }
    void SetCallTimeout(qint32 milliseconds) override { m_inner->SetCallTimeout(milliseconds); }
    qint32 CallStatus() override { return m_inner->CallStatus(); }
    // The table is keyed by the function run last. The inner value is fetched even when an entry
    // replaces it, because it is passed as the default.
    QString ReturnValue() override { return m_answers.value(m_function, m_inner->ReturnValue()); }
    QString ArgumentText() override { return m_inner->ArgumentText(); }
    void EndSession() override { m_inner->EndSession(); }
    // The text is recorded before the call, so a failing call is listed too. The hook runs after
    // the ERP has done its work but before the caller sees the status, whatever that status is,
    // which lets a test change data between a call and the caller's reaction to it.
    qint32 RunFunction(const QString &library, const QString &callText) override
    {
        m_calls << callText;
        m_function = callText.left(callText.indexOf(u'(')).section(u'.', 1); // after the library's name
        const qint32 status = m_inner->RunFunction(library, callText);
        if (const auto after = m_after.find(m_function); after != m_after.end())
            after.value()();
        return status;
    }

private:
    std::unique_ptr<ErpApplication> m_inner;
    QStringList &m_calls;
    const QHash<QString, QString> &m_answers;
    const QHash<QString, std::function<void()>> &m_after;
    QString m_function;
};

// Connects through the remote connector and hands the same call list and tables to each
// application it wraps, so calls made after a reconnect land in the same list.
class RecordingConnector : public ErpConnector
{
public:
    RecordingConnector(QStringList &calls, const QHash<QString, QString> &answers,
                       const QHash<QString, std::function<void()>> &after)
        : m_calls(calls)
        , m_answers(answers)
        , m_after(after)
    {
    }
    int Connect(const QString &progId, std::unique_ptr<ErpApplication> &application) override
    {
        const int result = m_remote.Connect(progId, application);
        // Without a connection there is nothing to wrap; the result goes back to the caller
        // unchanged.
        if (result == Connected)
            application = std::make_unique<RecordingApplication>(std::move(application), m_calls, m_answers, m_after);
        return result;
    }

private:
    RemoteErpConnector m_remote;
    QStringList &m_calls;
    const QHash<QString, QString> &m_answers;
    const QHash<QString, std::function<void()>> &m_after;
};

// Keeps only what means that a table was not copied: reported errors and a copy already in
// progress. An empty list therefore counts as success in CopyTables.
struct CopyOutcome : datacopy::CopyEvents
{
    void DataCopyStarted(const QTime &, int) override { }
    void DataCopyError(const QTime &, int id, int, const QString &text) override
    {
        errors << QStringLiteral("%1: %2").arg(id).arg(text);
    }
    void DataCopyComplete(const QTime &, int, qint32, qint32, qint32) override { }
    void DataCopyAlreadyInProgress(const QTime &, int id) override { errors << QStringLiteral("%1 in use").arg(id); }
    void DataCopydone() override { }
    QStringList errors;
};

// Cuts a call text the same way RunFunction does, so the names in FlowCase::calls match the keys
// of the answer table: "lib.fn(1,2)" becomes "fn".
QString FunctionName(const QString &callText)
{
    return callText.left(callText.indexOf(u'(')).section(u'.', 1);
}

// An unset moment prints as "-", so an order without planned times ends in "---" in Describe: two
// dashes for the moments and one between them.
QString Clock(const core::OleDateTime &time)
{
    return time.isValid() ? time.toLocal().toString(QStringLiteral("HH:mm")) : QStringLiteral("-");
}

// AddScenario pairs these numbers with its plans by position, so their order decides which order
// gets which state.
const QStringList kScenarioOrders = {tables::SO1, tables::SO2, tables::SO3, tables::SO4,
                                     tables::SO5, tables::SO6, tables::SO7};

} // namespace

QString tables::T(int id)
{
    return vuvidovur::actions::Text(id);
}

// The engine suffix keeps test names distinct when the same case runs on both databases.
std::string tables::CaseName(const ::testing::TestParamInfo<ActionFlow::ParamType> &info)
{
    return std::get<1>(info.param).name + std::string("_")
           + (std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite" : "PostgreSQL");
}

// The hook runs while the question is open, before the answer is taken, so it can still alter the
// data or the answer queue. With no answers queued the reply is yes.
bool ScriptedDispatcher::Ask(const QString &text, Severity)
{
    asked << text;
    if (onAsk)
        onAsk();
    return answers.isEmpty() ? true : answers.takeFirst();
}

void ScriptedDispatcher::Tell(const QString &text, Severity)
{
    told << text;
}

// GoogleTest finds this overload by argument lookup and prints the case name in messages instead
// of the raw bytes of the struct.
void PrintTo(const FlowCase &flowCase, std::ostream *out)
{
    *out << flowCase.name;
}

// The order of steps matters: the ERP store gets its scenario before it is copied, the copy ends
// before the document reads the planning database, and the client program is registered before
// Connect asks for it.
void ActionFlow::SetUp()
{
    const odbc::Engine engine = std::get<0>(GetParam());
    QString whyNot;
    db = vtxtest::TestDatabase::create(engine, &whyNot);
    if (!db) {
        // A missing engine normally skips the test; where PostgreSQL is required it counts as a
        // failure, so a broken setup can't pass unnoticed.
        if (vtxtest::postgresRequired())
            FAIL() << whyNot.toStdString();
        GTEST_SKIP() << whyNot.toStdString();
    }
    db->loadPlanningScript();
    erp = std::make_unique<copytest::ErpFixture>(2);
    m_day = QDate::currentDate().addDays(2);
    AddScenario();
    GiveEngineersAWorkingDay();
    CopyIntoPlanningDatabase();

    // The client is a process of its own. Giving it the path of the fixture's store makes it work
    // on the same data the tests seeded.
    clientprocesses::registerClient(kClient, {QStringLiteral("--store"), erp->storePath, QStringLiteral("--test-mode"),
                                              QStringLiteral("--exit-when-unused")});
    doc = std::make_unique<CVuvidovurDoc>(std::make_unique<RecordingConnector>(erpCalls, erpAnswers, erpAfterCall),
                                          ErrorLog(logFolder.path()));
    doc->m_db.AttachConnection(db->openConnection());
    doc->m_db.SetDbType(1);
    int company = 0;
    ASSERT_TRUE(doc->m_db.GetCompany(company));
    doc->m_erp.SetCompany(company);
    // ERP messages go into the same list as the dispatcher's own, so FlowCase::told has to name
    // both kinds in the order they appear.
    doc->m_erp.SetMessageHook([this](const QString &text) { dispatcher.told << text; });
    ASSERT_EQ(doc->m_erp.Connect(QString()), 0);
    actions = std::make_unique<PlanningActions>(*doc, dispatcher, busy);
}

// GoogleTest calls this even when SetUp skipped or failed, so the pointers may be null. The
// actions refer to the document and go first, and the document lets go of the client before
// leftover processes are killed. The last step leaves the ERP folder that CopyIntoPlanningDatabase
// made the working directory, before that folder goes away with the fixture.
void ActionFlow::TearDown()
{
    actions.reset();
    doc.reset();
    clientprocesses::killAll(kClient);
    QDir::setCurrent(QDir::tempPath());
}

void ActionFlow::AddScenario()
{
    using erp::Row;
    erp::Store &store = *erp->store;
    const std::vector<Row> engineers = store.select(erp::table::engineers(), {}, {}, QStringLiteral("emno"));
    ASSERT_GE(engineers.size(), 3u);
    A = engineers[0].text("emno");
    B = engineers[1].text("emno");
    C = engineers[2].text("emno");
    // Existing rows serve as templates, so columns the scenario does not set hold values from the
    // seeded store. Anything a case depends on must be set explicitly below.
    const Row orderTemplate = store.select(erp::table::orders(), {}, {}, QStringLiteral("orno")).front();
    const Row activityTemplate = store.select(erp::table::activities(), {}, {}, QStringLiteral("orno, acln")).front();
    configuration = orderTemplate.text("ccfg");

    // Each order: status, engineer, interrupted flag and, per activity, the engineers of its lines.
    struct Plan
    {
        QString orno;
        int osta;
        QString emno;
        int ityn;
        QList<QStringList> lines;
    };
    // The outer list has one entry per activity, so {{}} means one activity without an engineer,
    // not an order without activities. {{A}, {A}} is two activities for A, and {{A, B}} is one
    // activity shared by two engineers.
    const QList<Plan> plans = {
        {kScenarioOrders[0], 5, {}, 0, {{}}},     {kScenarioOrders[1], 10, A, 0, {{A}, {A}}},
        {kScenarioOrders[2], 15, A, 0, {{A}}},    {kScenarioOrders[3], 20, A, 0, {{A}}},
        {kScenarioOrders[4], 10, A, 0, {{A, B}}}, {kScenarioOrders[5], 5, {}, 1, {{}}},
        {kScenarioOrders[6], 15, A, 1, {{A}}},
    };
    for (const Plan &plan : plans) {
        Row order = orderTemplate;
        // Status 5 is the only unplanned one in this scenario; those orders and their activities
        // get 0 as planned start and finish.
        const bool planned = plan.osta != 5;
        order.set("orno", plan.orno).set("osta", plan.osta).set("emno", plan.emno).set("ityn", plan.ityn);
        order.set("crit", QString()).set("appo", 0).set("astm", 0).set("aftm", 0).set("tstm", 0);
        // Ten hours of work: two engineers when planned at one moment, as the cases expect.
        order.set("ordu", 10.0).set("tvdu", 1.5).set("blyn", 0).set("emer", 0);
        order.set("estm", QDateTime(m_day.addDays(-3), QTime(0, 0)).toSecsSinceEpoch());
        order.set("lftm", QDateTime(m_day.addDays(7), QTime(23, 59)).toSecsSinceEpoch());
        // An order takes one hour per activity from 09:00, which matches the hours given to the
        // activities below: two activities make 09:00 to 11:00.
        order.set("pstm", planned ? SecondsAt(9, 0) : 0)
            .set("pftm", planned ? SecondsAt(9 + int(plan.lines.size()), 0) : 0);
        store.insert(order);
        int asln = 0;
        for (int acln = 1; acln <= int(plan.lines.size()); ++acln) {
            Row activity = activityTemplate;
            // Activity 1 lies at 09:00 to 10:00 and activity 2 at 10:00 to 11:00. Engineers
            // sharing an activity get lines with the same times.
            const qint64 start = SecondsAt(8 + acln, 0), finish = SecondsAt(9 + acln, 0);
            activity.set("orno", plan.orno).set("acln", acln).set("asta", plan.osta).set("appo", 0).set("acdu", 4.0);
            activity.set("astm", 0).set("aftm", 0).set("estm", order.moment("estm")).set("lftm", order.moment("lftm"));
            activity.set("pstm", planned ? start : 0).set("pftm", planned ? finish : 0);
            store.insert(activity);
            for (const QString &engineer : plan.lines[acln - 1]) {
                Row line(erp::table::assignments());
                line.set("orno", plan.orno).set("asln", ++asln).set("acln", acln).set("emno", engineer);
                line.set("pstm", start).set("pftm", finish);
                store.insert(line);
            }
        }
    }
}

void ActionFlow::GiveEngineersAWorkingDay()
{
    erp::Store &store = *erp->store;
    const QString calendar = QStringLiteral("SCEN");
    // Both ends count, so this writes 29 days around the scenario day. That covers the orders'
    // allowed span, which runs from three days before it to seven days after.
    for (int d = -7; d <= 21; ++d) {
        const QString day = m_day.addDays(d).toString(Qt::ISODate);
        erp::Row line(erp::table::calendarLines());
        line.set("ccal", calendar).set("ract", QStringLiteral("WORK"));
        line.set("stdt", day).set("sttm", 800).set("endt", day).set("entm", 1700);
        store.insert(line);
    }
    // Only the three scenario engineers move to this calendar; the others keep theirs.
    for (const QString &code : {A, B, C}) {
        std::optional<erp::Row> engineer = store.find(erp::table::engineers(), {code});
        ASSERT_TRUE(engineer);
        engineer->set("ccal", calendar);
        store.update(*engineer);
    }
}

void ActionFlow::CopyIntoPlanningDatabase()
{
    dsn = db->registerDataSource();
    ASSERT_TRUE(QDir::setCurrent(erp->dir.path())); // VTX_CAL.INI is read from the working directory
    QFile horizon(erp->dir.filePath(QStringLiteral("VTX_CAL.INI")));
    ASSERT_TRUE(horizon.open(QIODevice::WriteOnly));
    horizon.write("days=30000\n");
    // Closing flushes the text, so the copy that follows finds the complete file.
    horizon.close();
    PlanningSql(QStringLiteral("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127)"));
    PlanningSql(QStringLiteral("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc210', 127)"));
    CopyTables({1, 9, 10, 11, 12, 13, 14, 15, 16, 19});
    // The action's change-log rows are the only ones.
    for (const char *table : {"tssoc200_audit", "tssoc210_audit", "tssoc206_audit"})
        PlanningSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

// Copies the tables one after another, each with a fresh engine and outcome, so an error belongs
// to the table being copied. The errors are read as soon as StartDataCopy returns, and the first
// failing table ends the loop.
void ActionFlow::CopyTables(std::initializer_list<int> tableIds)
{
    const erp::ComponentFactory components(erp->directoryFile);
    for (int tableId : tableIds) {
        datacopy::CopyArguments arguments;
        arguments.connectionText = QStringLiteral("DSN=%1;UID=%2;").arg(dsn, db->login());
        arguments.tableId = tableId;
        arguments.method = 1;
        arguments.logDirectory = erp->dir.path();
        arguments.busComponent = copytest::kBusComponent;
        arguments.platform = 1;
        CopyOutcome outcome;
        datacopy::DataCopyEngine engine(outcome, components, erp->directoryFile);
        engine.StartDataCopy(arguments, db->password());
        ASSERT_TRUE(outcome.errors.isEmpty()) << outcome.errors.join(u'\n').toStdString();
    }
}

// Gives the document the connection details of the test database. A case that starts the assistant
// must call this first, because SetUp attaches an open connection and leaves these fields alone.
// An unset VTX_PROGRAM_DIR yields an empty program path.
void ActionFlow::LetTheBoardReachTheAssistant()
{
    doc->m_connection.dsn = DataSource();
    doc->m_connection.login = Database().login();
    doc->m_connection.platform = QStringLiteral("1");
    doc->m_strPassword = Database().password();
    doc->m_settings.txapath = qEnvironmentVariable("VTX_PROGRAM_DIR");
    doc->m_settings.txaEngineMachine.clear();
    doc->m_settings.scse.clear();
    doc->m_settings.sase.clear();
}

void ActionFlow::PlanningSql(const QString &sql)
{
    db->connection().execute(sql, odbc::Dialect::Native);
}

// Reads the time as local time on the scenario day. At builds its moment from the same day and
// zone, so the seconds in the ERP and the moments in the planning database agree.
qint64 ActionFlow::SecondsAt(int hour, int minute) const
{
    return QDateTime(m_day, QTime(hour, minute)).toSecsSinceEpoch();
}

core::OleDateTime ActionFlow::At(int hour, int minute) const
{
    return core::OleDateTime::fromLocal(QDateTime(m_day, QTime(hour, minute)));
}

// A failed lookup is recorded without stopping the test, and the caller then gets a record in
// which only the number is certain.
ServiceOrderRec ActionFlow::Order(const QString &orno)
{
    ServiceOrderRec order;
    order.orno = orno;
    EXPECT_EQ(doc->m_db.GetOrder(order), 1) << orno.toStdString();
    return order;
}

// Builds the record in two steps: the document's database loads the activity, then a direct query
// adds engineer and times of the one assignment line. Without such a line the assignment fields
// stay as LoadActivity left them, which suits an activity nobody is assigned to.
ActivityRec ActionFlow::Line(const QString &orno, int acln, int asln)
{
    ActivityRec activity;
    activity.orno = orno;
    activity.acln = acln;
    EXPECT_EQ(doc->m_db.LoadActivity(activity), 1) << orno.toStdString();
    activity.asln = asln;
    odbc::Recordset line = db->connection().query(
        QStringLiteral("SELECT emno, pstm, pftm FROM tssoc206 WHERE orno = '%1' AND asln = %2").arg(orno).arg(asln),
        odbc::Dialect::Native);
    if (line.next()) {
        activity.assignmentEmno = line.text(1).value;
        activity.assignmentPstm = line.dateTime(2).value;
        activity.assignmentPftm = line.dateTime(3).value;
    }
    return activity;
}

// Reads the first planned activity in key order, so repeated calls within a case describe the same
// row as long as no earlier key is added.
PlannedActivityRec ActionFlow::Plan()
{
    PlannedActivityRec plan;
    odbc::Recordset rows = db->connection().query(
        QStringLiteral("SELECT ccfg, crac, aseq, psct, pfct, esct, lfct, stat FROM tsspc200 ORDER BY ccfg, crac, aseq"),
        odbc::Dialect::Native);
    EXPECT_TRUE(rows.next());
    plan.ccfg = rows.text(1).value;
    plan.crac = rows.text(2).value;
    plan.aseq = rows.integer(3).value;
    plan.psct = rows.dateTime(4).value;
    plan.pfct = rows.dateTime(5).value;
    plan.esct = rows.dateTime(6).value;
    plan.lfct = rows.dateTime(7).value;
    plan.stat = rows.integer(8).value;
    return plan;
}

Selection ActionFlow::Bar(int viewType, const ServiceOrderRec &order, const QString &rowEngineer)
{
    Selection selection;
    selection.viewType = viewType;
    selection.order = order;
    selection.rowEngineer = rowEngineer;
    return selection;
}

Selection ActionFlow::Bar(int viewType, const ActivityRec &line, const QString &rowEngineer)
{
    Selection selection;
    selection.viewType = viewType;
    selection.activity = line;
    selection.rowEngineer = rowEngineer;
    return selection;
}

// Unlike a bar, a queue row carries only the key. The other order fields keep their defaults, so
// an action under test can't lean on details the queue did not supply.
Selection ActionFlow::QueueRow(int viewType, const ServiceOrderRec &order)
{
    Selection selection = Bar(viewType, ServiceOrderRec());
    selection.source = Selection::Queue;
    selection.order.orno = order.orno;
    return selection;
}

Selection ActionFlow::QueueRow(int viewType, const ActivityRec &activity)
{
    Selection selection = Bar(viewType, ActivityRec());
    selection.source = Selection::Queue;
    selection.activity.orno = activity.orno;
    selection.activity.acln = activity.acln;
    return selection;
}

QString ActionFlow::Filled(QString text) const
{
    // {t9:30}: the scenario day's moment as seconds since 1970, as calls carry it.
    static const QRegularExpression moment(QStringLiteral("\\{t(\\d+):(\\d+)\\}"));
    // Searches again after each replacement, because the new number has another length and shifts
    // the later positions. The loop ends since the inserted digits can't match the pattern.
    for (QRegularExpressionMatch m = moment.match(text); m.hasMatch(); m = moment.match(text))
        text.replace(m.capturedStart(), m.capturedLength(),
                     QString::number(SecondsAt(m.captured(1).toInt(), m.captured(2).toInt())));
    return text.replace(QStringLiteral("{A}"), A)
        .replace(QStringLiteral("{B}"), B)
        .replace(QStringLiteral("{C}"), C)
        .replace(QStringLiteral("{cfg}"), configuration);
}

// Turns a short request into text that a case table can hold. The first word picks the source and
// the rest is the key, so "order X" may give "osta=10 emno=E ityn=0 appo=0 09:00-11:00". Stored
// rows come straight from the database, while the chart and queue requests read the document's
// lists, so a case can check both sides of an action.
QString ActionFlow::Describe(const QString &what)
{
    odbc::Connection &connection = db->connection();
    // Renders one text per record and joins them with blanks. No record gives an empty text, which
    // is how a case expects a row to be gone.
    const auto rows = [&](const QString &sql, const std::function<QString(odbc::Recordset &)> &row) {
        odbc::Recordset set = connection.query(sql, odbc::Dialect::Native);
        QStringList texts;
        while (set.next())
            texts << row(set);
        return texts.join(u' ');
    };
    const QString key = what.section(u' ', 1);
    if (what.startsWith(QLatin1String("order "))) {
        return rows(
            QStringLiteral("SELECT osta, emno, ityn, appo, pstm, pftm FROM tssoc200 WHERE orno = '%1'").arg(key),
            [](odbc::Recordset &r) {
                return QStringLiteral("osta=%1 emno=%2 ityn=%3 appo=%4 %5-%6")
                    .arg(r.integer(1).value)
                    .arg(r.text(2).value)
                    .arg(r.integer(3).value)
                    .arg(r.integer(4).value)
                    .arg(Clock(r.dateTime(5).value), Clock(r.dateTime(6).value));
            });
    }
    if (what.startsWith(QLatin1String("activity "))) {
        // The key joins order and activity with a slash: "X/2" reads activity 2 of order X.
        return rows(QStringLiteral("SELECT asta, appo, pstm, pftm FROM tssoc210 WHERE orno = '%1' AND acln = %2")
                        .arg(key.section(u'/', 0, 0), key.section(u'/', 1)),
                    [](odbc::Recordset &r) {
                        return QStringLiteral("asta=%1 appo=%2 %3-%4")
                            .arg(r.integer(1).value)
                            .arg(r.integer(2).value)
                            .arg(Clock(r.dateTime(3).value), Clock(r.dateTime(4).value));
                    });
    }
    if (what.startsWith(QLatin1String("lines "))) {
        return rows(QStringLiteral("SELECT asln, acln, emno, pstm, pftm FROM tssoc206 WHERE orno = '%1' ORDER BY asln")
                        .arg(key),
                    [](odbc::Recordset &r) {
                        return QStringLiteral("%1:%2:%3:%4-%5")
                            .arg(r.integer(1).value)
                            .arg(r.integer(2).value)
                            .arg(r.text(3).value)
                            .arg(Clock(r.dateTime(4).value), Clock(r.dateTime(5).value));
                    });
    }
    if (what == QLatin1String("plan")) {
        const PlannedActivityRec plan = Plan();
        return QStringLiteral("%1-%2").arg(Clock(plan.psct), Clock(plan.pfct));
    }
    if (what.startsWith(QLatin1String("audit ")))
        return copytest::ChangeLog(connection, key).join(u' ');
    // The numbers keep the order of the list, so a comparison also notices a changed sequence.
    const auto ornos = [](CServiceOrderList &list) {
        QStringList keys;
        for (int i = 0; i < list.GetCount(); ++i) {
            ServiceOrderRec record;
            list.GetAt(i, record);
            keys << record.orno;
        }
        return keys.join(u' ');
    };
    const auto lines = [](CActivityList &list) {
        QStringList keys;
        for (int i = 0; i < list.GetCount(); ++i) {
            ActivityRec line;
            list.GetAt(i, line);
            keys << QStringLiteral("%1/%2/%3").arg(line.orno).arg(line.acln).arg(line.asln);
        }
        return keys.join(u' ');
    };
    if (what == QLatin1String("chart orders"))
        return ornos(doc->m_ganttOrders);
    if (what == QLatin1String("queue orders"))
        return ornos(doc->m_queueOrders);
    if (what == QLatin1String("chart lines"))
        return lines(doc->m_ganttActivities);
    if (what == QLatin1String("queue activities"))
        return lines(doc->m_queueActivities);
    if (what == QLatin1String("status"))
        return doc->m_strStatusText;
    // A misspelt request fails the test, where a bare empty text could pass for a missing row.
    ADD_FAILURE() << "no description " << what.toStdString();
    return {};
}

// Collects the descriptions used to prove that an action left things alone: the plan, the change
// logs, the board lists, the status text and the scenario orders with their lines and activities.
QHash<QString, QString> ActionFlow::Snapshot()
{
    QStringList whats = {
        QStringLiteral("plan"),           QStringLiteral("audit tssoc200"),   QStringLiteral("audit tssoc210"),
        QStringLiteral("audit tssoc206"), QStringLiteral("chart orders"),     QStringLiteral("queue orders"),
        QStringLiteral("chart lines"),    QStringLiteral("queue activities"), QStringLiteral("status")};
    for (const QString &orno : kScenarioOrders) {
        // Only the second order has an activity 2. For the others the request gives an empty text,
        // so an activity that should not be there would show up as a difference.
        whats << QStringLiteral("order ") + orno << QStringLiteral("lines ") + orno
              << QStringLiteral("activity %1/1").arg(orno) << QStringLiteral("activity %1/2").arg(orno);
    }
    QHash<QString, QString> snapshot;
    for (const QString &what : whats)
        snapshot.insert(what, Describe(what));
    return snapshot;
}

void ActionFlow::RunCase(const FlowCase &flowCase)
{
    // A case that ends other than Done and lists no expected data promises that nothing changed,
    // and is held to the full snapshot. If it lists some, only those entries are checked.
    const bool changesNothing = flowCase.outcome != Outcome::Done && flowCase.after.isEmpty();
    // Connecting and preparing may already have made calls; from here on the list holds only those
    // of the action itself.
    erpCalls.clear();
    const ActionResult result = flowCase.run(*this);
    EXPECT_EQ(busy, 0) << "the busy flag stays set";
    EXPECT_FALSE(dispatcher.waitCursor);
    EXPECT_EQ(int(result.outcome), int(flowCase.outcome));

    QStringList called;
    for (const QString &call : erpCalls)
        called << FunctionName(call);
    EXPECT_EQ(called, flowCase.calls);
    if (!flowCase.firstCall.isEmpty()) {
        // Only the start of the text is compared, so a case may leave out trailing arguments. With
        // no call at all the text is empty and the check fails instead of reading past the list.
        const QString first = erpCalls.value(0).mid(erpCalls.value(0).indexOf(u'.') + 1); // without the library
        EXPECT_TRUE(first.startsWith(Filled(flowCase.firstCall))) << first.toStdString();
    }

    QStringList changes;
    for (const vuvidovur::actions::BoardChange &change : result.changes) {
        // Indexed by change.kind, so the names must stay in the order of the enum's values.
        static const char *const kinds[] = {
            "OrderQueued",        "OrderPlaced",    "OrderRedrawn",    "OrderRowRewritten",    "ActivityQueued",
            "ActivityBarRemoved", "ActivityPlaced", "ActivityRedrawn", "ActivityRowRewritten", "PlanRedrawn"};
        QString key = change.order.orno;
        if (!change.activity.orno.isEmpty())
            key = QStringLiteral("%1/%2/%3")
                      .arg(change.activity.orno)
                      .arg(change.activity.acln)
                      .arg(change.activity.asln);
        if (!change.plan.crac.isEmpty())
            key = QStringLiteral("plan");
        changes << QStringLiteral("%1 %2").arg(QLatin1String(kinds[change.kind]), key);
    }
    EXPECT_EQ(changes, flowCase.changes);

    QStringList told;
    for (const QString &text : flowCase.told)
        told << Filled(text);
    EXPECT_EQ(dispatcher.told, told);
    if (changesNothing) {
        const QHash<QString, QString> now = Snapshot();
        for (auto it = m_before.begin(); it != m_before.end(); ++it)
            EXPECT_EQ(now.value(it.key()), it.value()) << "changed: " << it.key().toStdString();
    }
    // Expected values may hold placeholders such as {A} or {t9:30}; they are filled here because
    // engineer codes and the day are known only at run time.
    for (auto it = flowCase.after.begin(); it != flowCase.after.end(); ++it)
        EXPECT_EQ(Describe(it.key()), Filled(it.value())) << it.key().toStdString();
}

} // namespace actionflow

// The flow binaries: a private config folder (the class registry and key file of the ERP client
// programs they start) and the application object the client layer needs; with
// VTX_TEST_DISPLAY=xvfb its windows show on an X server of the binary's own.
int main(int argc, char **argv)
{
    // The folder has to exist, and the variable has to be set, before the key file is looked up or
    // a client is registered. Child processes inherit the variable and so use the same folder.
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    vtxtest::XvfbDisplay display;
    if (qgetenv("VTX_TEST_DISPLAY") == "xvfb") {
        QString error;
        if (!display.Start(error, QStringLiteral("1600x1000x24"))) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(error));
            return 1;
        }
        // Must come before the QApplication, since Qt picks its display when that object is built.
        display.ServeThisProcess();
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Creates the key before the first test, so the client programs started later find one already
    // in place.
    remote::loadOrCreateKey(remote::defaultKeyFile());
    const int result = RUN_ALL_TESTS();
    // Ends clients that are still running before the folder they use is removed on return.
    clientprocesses::killAll(QStringLiteral(VELMCLIENT_PATH));
    return result;
}

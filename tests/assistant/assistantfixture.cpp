/*
 * Runs the engine and the wizard as separate processes against data small enough to check by hand.
 * SetUp makes a temporary home, a planning database and an ERP store; seeding fills the store,
 * mirroring copies its rows into the planning database, and ask drives one wizard run and gathers
 * its results. Seeding must come before mirroring, which copies only what the store holds at that
 * moment. The engine must be started before ask, which creates its object through the class
 * registered there.
 */
#include "tests/assistant/assistantfixture.h"

#include "assistant/engineobjects.h"

#include "erp/tables.h"
#include "platform/odbc/statement.h"
#include "platform/remote/classregistry.h"
#include "platform/remote/client.h"
#include "tests/erp/erptestsupport.h"
#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/app/testapplication.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace assistanttest {

using erp::Row;
namespace table = erp::table;

// Day 0 is Monday 7 January 2030, so at(3, 8) is Thursday the 10th at 08:00 and day -1 is the
// Sunday before. The time is local, which keeps it in step with the clock times of the calendar
// lines in whatever time zone the test runs.
qint64 at(int day, int hour, int minute)
{
    return QDateTime(QDate(2030, 1, 7).addDays(day), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch();
}

QString moment(int day, int hour, int minute)
{
    return assistant::formatMoment(at(day, hour, minute));
}

void AssistantProcessTest::SetUp()
{
    vtxtest::EnsureApplication("test_assistant"); // remote calls wait in an event loop
    ASSERT_TRUE(home.isValid());
    // The engine, the wizard and this test find one class registry and key in this folder.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    planning = vtxtest::TestDatabase::create(odbc::Engine::SQLite);
    planning->loadPlanningScript();
    dataSource = planning->registerDataSource();
    erpStore = std::make_unique<erp::Store>(home.filePath(QStringLiteral("erp.db")));
}

void AssistantProcessTest::TearDown()
{
    // Also reached when a test stopped half way. Waiting after the kill makes sure the process is
    // gone before the fixture's store and temporary folder are destroyed.
    if (engine.state() != QProcess::NotRunning) {
        engine.kill();
        engine.waitForFinished();
    }
}

// Sets up one week with engineers, bookings and open orders whose hours, skills and priorities
// play together. A change to one row can alter who is free or qualified for several orders, so
// check the whole set before editing it.
void AssistantProcessTest::seedHandFixture()
{
    erp::Store &s = *erpStore;
    Row parameters(table::serviceParameters());
    parameters.set("comp", 500).set("fdow", 2).set("wset", 2).set("plnm", 10).set("untd", "h");
    s.insert(parameters);
    // The calendar lines below refer to these two types: WORK adds available time, HOLI marks time
    // that is not available.
    for (auto [type, available] : {std::pair{"WORK", 1}, std::pair{"HOLI", 0}}) {
        Row row(table::availabilityTypes());
        row.set("ract", type).set("avlb", available);
        s.insert(row);
    }
    // Each activity below names this response time code, so the row must exist under exactly this
    // key.
    Row response(table::responseTimes());
    response.set("crtc", "R08").set("rctt", 8.0);
    s.insert(response);
    Row centre(table::serviceCenters());
    centre.set("cwoc", "AMS").set("ccal", "CALAMS");
    s.insert(centre);
    Row other(table::serviceCenters());
    other.set("cwoc", "RTM").set("ccal", "CALAMS");
    s.insert(other);

    // Times are clock readings written as whole numbers: 800 is 08:00, 1630 is 16:30 and 2400 the
    // end of the day. Start and end share one date, so a line never spans midnight.
    auto calendarDay = [&](const char *calendar, int day, const char *type, int from, int to) {
        Row line(table::calendarLines());
        const QString date = QDate(2030, 1, 7).addDays(day).toString(Qt::ISODate);
        line.set("ccal", calendar).set("ract", type).set("stdt", date).set("sttm", from).set("endt", date);
        line.set("entm", to);
        s.insert(line);
    };
    // Both calendars get the same five working days. The holiday that follows is a second line for
    // Monday beside the WORK line, so E002 differs from the others on that day alone.
    for (int day = 0; day < 5; ++day) {
        calendarDay("CALAMS", day, "WORK", 800, 1630);
        calendarDay("CALE2", day, "WORK", 800, 1630);
    }
    calendarDay("CALE2", 0, "HOLI", 0, 2400); // E002 is on holiday on Monday

    // E001 ELEC+MECH, booked Monday 8-12; E002 ELEC, own calendar; E003 ELEC+MECH, booked Monday
    // 8-10; E004 MECH; E005 ELEC+MECH in another centre (outside the selection).
    const struct
    {
        const char *code, *centre, *calendar;
        QStringList skills;
    } engineers[] = {{"E001", "AMS", "", {"ELEC", "MECH"}},
                     {"E002", "AMS", "CALE2", {"ELEC"}},
                     {"E003", "AMS", "", {"ELEC", "MECH"}},
                     {"E004", "AMS", "", {"MECH"}},
                     {"E005", "RTM", "", {"ELEC", "MECH"}}};
    for (const auto &e : engineers) {
        Row row(table::engineers());
        row.set("emno", e.code).set("cwoc", e.centre).set("ccal", e.calendar).set("csar", "A01");
        s.insert(row);
        // One row per skill: E001 gets two, E002 one.
        for (const QString &skill : e.skills) {
            Row held(table::skillsByEngineer());
            held.set("emno", e.code).set("skll", skill).set("cogr", "");
            s.insert(held);
        }
    }

    // Orders: line 0 rows hold the order; each has activities with skills and hours.
    auto order = [&](const char *orno, int osta, const char *centre, const char *emno, qint64 start, qint64 finish,
                     double hours) {
        Row o(table::orders());
        o.set("orno", orno).set("osta", osta).set("cwoc", centre).set("csar", "A01").set("emno", emno);
        // The order date is Sunday at 09:00, before the planned week begins, for booked and open
        // orders alike.
        o.set("ordu", hours).set("pstm", start).set("pftm", finish).set("ordt", at(-1, 9));
        s.insert(o);
    };
    auto activity = [&](const char *orno, int acln, int asta, int priority, double hours, const char *skla,
                        const char *sklb) {
        Row a(table::activities());
        a.set("orno", orno).set("acln", acln).set("asta", asta).set("prpr", priority).set("crtc", "R08");
        a.set("acdu", hours).set("skla", skla).set("sklb", sklb);
        s.insert(a);
    };
    // A booking is stated in the order, its activity and its assignment line, and the three must
    // agree: 08:00 to 12:00 goes with 4 hours. Of Monday's 08:00 to 16:30 this leaves E001 4.5
    // hours, and SO8 below leaves E003 6.5.
    order("SO9", 10, "AMS", "E001", at(0, 8), at(0, 12), 4);
    activity("SO9", 1, 10, 3, 4, "ELEC", "");
    erptest::insertAssignmentLine(s, "SO9", 1, 1, "E001", at(0, 8), at(0, 12));
    order("SO8", 10, "AMS", "E003", at(0, 8), at(0, 10), 2);
    activity("SO8", 1, 10, 3, 2, "MECH", "");
    erptest::insertAssignmentLine(s, "SO8", 1, 1, "E003", at(0, 8), at(0, 10));

    // Later plans that decide ties by planned work: E001 two hours on Thursday, E003 one on Friday.
    order("SO6", 10, "AMS", "E001", at(3, 8), at(3, 10), 2);
    activity("SO6", 1, 10, 3, 2, "ELEC", "");
    erptest::insertAssignmentLine(s, "SO6", 1, 1, "E001", at(3, 8), at(3, 10));
    // With this order the booked work comes to 4 + 2 = 6 hours for E001 and 2 + 1 = 3 hours for
    // E003.
    order("SO4", 10, "AMS", "E003", at(4, 8), at(4, 9), 1);
    activity("SO4", 1, 10, 3, 1, "MECH", "");
    erptest::insertAssignmentLine(s, "SO4", 1, 1, "E003", at(4, 8), at(4, 9));

    // Open orders have status 5, no engineer and zero times. The four in AMS need 2 + 1 + 1 + 3 =
    // 7 hours, and by priority they run SO1, SO2, SO5, SO3, which is not the order of insertion.
    // Only E001 and E003 hold both skills for SO1 within AMS.
    order("SO1", 5, "AMS", "", 0, 0, 2); // needs ELEC and MECH, most urgent
    activity("SO1", 10, 5, 1, 2, "ELEC", "MECH");
    order("SO2", 5, "AMS", "", 0, 0, 1); // ELEC
    activity("SO2", 1, 5, 2, 1, "ELEC", "");
    order("SO3", 5, "AMS", "", 0, 0, 1); // MECH
    activity("SO3", 1, 5, 4, 1, "MECH", "");
    order("SO5", 5, "AMS", "", 0, 0, 3); // ELEC, three hours
    activity("SO5", 1, 5, 3, 3, "ELEC", "");
    // Its priority equals that of SO1, so it would compete for the first place if the choice of
    // centre were ignored.
    order("SO7", 5, "RTM", "", 0, 0, 1); // another centre
    activity("SO7", 1, 5, 1, 1, "ELEC", "");
}

// Copies the business tables under the same table and column names, so both databases must agree
// on them. Nothing is deleted first: a second call would insert the same rows again. One commit at
// the end covers all tables.
void AssistantProcessTest::mirrorIntoPlanningDatabase()
{
    odbc::Connection &target = planning->connection();
    odbc::Transaction transaction(target);
    for (const erp::TableDef *t : table::business()) {
        QStringList columns, marks;
        for (const erp::ColumnDef &c : t->columns()) {
            columns << c.name;
            marks << QStringLiteral("?");
        }
        // Prepared once per table and executed for each row. Each pass binds every column, with
        // NULL where there is no value, so nothing is left over from the row before.
        odbc::Statement insert = target.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t->code(), columns.join(u','), marks.join(u',')));
        for (const Row &row : erpStore->select(*t)) {
            // Columns count from 0 and statement parameters from 1, hence i + 1 in the bindings.
            for (int i = 0; i < int(t->columns().size()); ++i) {
                const QVariant &value = row.at(i);
                switch (t->columns()[size_t(i)].type) {
                case erp::ColumnType::Text: insert.bindText(i + 1, value.toString()); break;
                case erp::ColumnType::Int:
                case erp::ColumnType::Flag: insert.bindInteger(i + 1, value.toLongLong()); break;
                case erp::ColumnType::Real: insert.bindDouble(i + 1, value.toDouble()); break;
                case erp::ColumnType::Moment:
                    // Zero stands for no moment, as in the planned times of the open orders.
                    // Converted like the others, it would become a real date around 1 January
                    // 1970.
                    if (value.toLongLong() == 0)
                        insert.bindNull(i + 1);
                    else
                        insert.bindDateTime(i + 1, core::OleDateTime::fromLocal(QDateTime::fromSecsSinceEpoch(
                                                       value.toLongLong(), Qt::LocalTime)));
                    break;
                case erp::ColumnType::Day: {
                    // Days are stored as ISO text; an empty or unreadable one becomes NULL.
                    const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
                    if (day.isValid())
                        insert.bindDateTime(i + 1, core::OleDateTime::fromParts(day.year(), day.month(), day.day()));
                    else
                        insert.bindNull(i + 1);
                    break;
                }
                }
            }
            insert.execute();
        }
    }
    transaction.commit();
}

void AssistantProcessTest::startEngine()
{
    // The process id in the name keeps test programs running side by side from sharing an
    // endpoint.
    const QString endpoint = QStringLiteral("local:txa-test-%1").arg(QCoreApplication::applicationPid());
    const QString program = vtxtest::ProgramPath(QStringLiteral("TXAEngine"));
    engine.setProgram(program);
    engine.setArguments({QStringLiteral("--erp-store"), erpStore->path(), QStringLiteral("--listen"), endpoint,
                         QStringLiteral("--idle-minutes"), QStringLiteral("0")});
    engine.start();
    // A failed ASSERT only leaves this function, not the test that called it, so the caller has to
    // check for a fatal failure before it goes on.
    ASSERT_TRUE(engine.waitForReadyRead(30000)) << engine.readAllStandardError().toStdString();
    ASSERT_EQ(engine.readAllStandardOutput().trimmed(), "READY");
    // Registered only after READY has been read, so that ask does not look for an engine that is
    // still starting.
    remote::ClassRegistry().add({assistant::kEngineProgId, *remote::Endpoint::parse(endpoint), program, {}, {}});
}

// A starting set that a test may change before passing it to ask. Only AMS is selected, which
// leaves out engineer E005 and order SO7 in RTM.
assistant::EngineParameters AssistantProcessTest::parameters() const
{
    assistant::EngineParameters p;
    p.login = planning->login();
    p.password = planning->password();
    p.dataSource = dataSource;
    p.platform = QStringLiteral("SQL");
    p.serviceCenters = QStringLiteral("AMS;");
    return p;
}

// Takes the part of the board: it hands the parameters to the engine, runs the wizard to its end
// and reads the results from the same engine object. The wizard's command line carries only the
// schedule type, so the parameters must be committed before it starts.
WizardRun AssistantProcessTest::ask(assistant::ScheduleType type, const assistant::EngineParameters &p)
{
    remote::Object engineObject = remote::Object::create(assistant::kEngineProgId);
    engineObject.call(QStringLiteral("Initialize"));
    remote::Object values = remote::Object::fromVariant(engineObject.get(QStringLiteral("Parameters")));
    const std::pair<const char *, QString> puts[] = {{"Login", p.login},
                                                     {"Password", p.password},
                                                     {"DataSource", p.dataSource},
                                                     {"Database", p.database},
                                                     {"Platform", p.platform},
                                                     {"ServiceCenters", p.serviceCenters},
                                                     {"ServiceAreas", p.serviceAreas},
                                                     {"ThirdSelection", p.thirdSelection},
                                                     {"ScheduleFrom", p.scheduleFrom},
                                                     {"Orders", p.orders},
                                                     {"Engineers", p.engineers}};
    // Fields left unset are put as well, as empty strings.
    for (const auto &[name, value] : puts)
        values.put(QString::fromLatin1(name), value);
    values.call(QStringLiteral("Commit"));

    // The switch goes into a copy of the environment and so reaches the wizard alone, not this
    // process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TXAWIZARD_TEST_MODE"), QStringLiteral("1"));
    // As the board starts it: the switches in one argument, led by a blank.
    const vtxtest::ProgramRun run =
        vtxtest::RunProgram(QStringLiteral("TXAWizard"),
                            {QStringLiteral(" /SCHTYPE:") + assistant::scheduleTypeText(type)}, environment, 120000);
    // The results are read whatever the exit code, so a test can look at the error output of a
    // failed run and its result lines together.
    WizardRun result{run.exitCode, run.standardOutput.trimmed(), run.standardError, {}};

    remote::Object results = remote::Object::fromVariant(engineObject.call(QStringLiteral("Results"), {qint32(0)}));
    for (;;) {
        // The arguments are built anew each round because NextText returns its text in the second
        // one; an empty text ends the loop. Each piece is split by itself, so a line must not be
        // spread over two pieces.
        remote::Args args{qint32(800), QString()};
        results.call(QStringLiteral("NextText"), args);
        const QString text = args[1].toString();
        if (text.isEmpty())
            break;
        result.resultLines << text.split(u'\n', Qt::SkipEmptyParts);
    }
    return result;
}

} // namespace assistanttest

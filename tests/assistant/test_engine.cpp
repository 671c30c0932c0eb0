// The engine and the wizard as processes, asked as the planning board asks them, on a planning
// database and ERP store holding the same rows.

#include "tests/assistant/assistantfixture.h"

#include "assistant/planningdata.h"
#include "erp/demodata.h"
#include "erp/tables.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

using namespace assistanttest;

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
using assistant::ScheduleType;

namespace {

struct SingleCase
{
    const char *what;
    ScheduleType type;
    const char *orders;
    const char *engineers;
    int fromDay, fromHour;
    QString expectedLine;
};

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SingleRequests : public AssistantProcessTest
{
};

// Checks each answer twice: the line the wizard's results hand out, and the row the engine wrote
// into the ERP store. A request plans its answer, so a case run on the data of the one before
// would meet that plan and give other times. That is why the whole setting is built again for each
// case.
TEST_F(SingleRequests, EachTypeGivesTheHandWorkedAnswerAndPlansItInTheErp)
{
    const SingleCase cases[] = {
        {"best engineer for an activity: the skills, then the earliest free slot after the existing plan",
         ScheduleType::BestEngineerForActivity, "SO1-10;", "", 0, 8,
         QStringLiteral("SO1;10;%1;%2;E003;").arg(moment(0, 10), moment(0, 12))},
        {"best engineer for an order: free together, the least planned work wins (E005 is outside the selection)",
         ScheduleType::BestEngineerForOrder, "SO3;", "", 1, 8,
         QStringLiteral("SO3;0;%1;%2;E004;").arg(moment(1, 8), moment(1, 9))},
        {"best activity for an engineer: the most urgent he can do, after his plan (SO7 is outside the selection)",
         ScheduleType::BestActivityForEngineer, "", "E001;", 0, 8,
         QStringLiteral("SO1;10;%1;%2;E001;").arg(moment(0, 12), moment(0, 14))},
        {"best order for an engineer: the skills he has, after his holiday", ScheduleType::BestOrderForEngineer, "",
         "E002;", 0, 8, QStringLiteral("SO2;0;%1;%2;E002;").arg(moment(1, 8), moment(1, 9))},
        {"three hours do not fit the rest of Monday; of those free on Tuesday at 8 the least planned",
         ScheduleType::BestEngineerForActivity, "SO5-1;", "", 0, 14,
         QStringLiteral("SO5;1;%1;%2;E002;").arg(moment(1, 8), moment(1, 11))},
    };
    for (const SingleCase &c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp() for this test, so the first pass clears that setting away
        // too. TearDown() runs once more after the last case and therefore has to bear repeated
        // calls.
        TearDown();
        // The store lets go of its file before the file is deleted; the store made below then
        // begins with an empty one.
        erpStore.reset();
        QFile::remove(home.filePath(QStringLiteral("erp.db")));
        planning = vtxtest::TestDatabase::create(odbc::Engine::SQLite);
        planning->loadPlanningScript();
        dataSource = planning->registerDataSource();
        erpStore = std::make_unique<erp::Store>(home.filePath(QStringLiteral("erp.db")));
        // The order counts: mirroring copies what the store holds, so the rows have to be seeded
        // first, and the engine is started once both sides agree.
        seedHandFixture();
        mirrorIntoPlanningDatabase();
        startEngine();

        // Fresh parameters for each case, so that a selection or start time of the case before
        // cannot narrow this one.
        assistant::EngineParameters p = parameters();
        p.orders = QString::fromLatin1(c.orders);
        p.engineers = QString::fromLatin1(c.engineers);
        p.scheduleFrom = moment(c.fromDay, c.fromHour);
        const WizardRun run = ask(c.type, p);
        // Both checks stop the test, because a failed run or another answer would make the
        // comparison with the ERP below meaningless.
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        ASSERT_EQ(run.resultLines, QStringList{c.expectedLine});

        // The ERP holds the proposal.
        const QStringList f = c.expectedLine.split(u';');
        // "SO1;10;start;finish;E003;" splits into order, line, start, finish, engineer and an
        // empty sixth part after the last semicolon.
        const QString orno = f[0], engineer = f[4];
        const int line = f[1].toInt();
        // The store's moments are seconds since the epoch, so the texts of the line are parsed
        // back before they are compared.
        const qint64 start = *assistant::parseMoment(f[2]), finish = *assistant::parseMoment(f[3]);
        // An answer for a whole order is planned on the order row itself, one for an activity on
        // its assignment line. "SO3;0;..." is looked up in the orders, "SO1;10;..." among the
        // assignments of SO1 with acln 10.
        if (line == 0) {
            const auto order = erpStore->find(erp::table::orders(), {orno});
            ASSERT_TRUE(order);
            EXPECT_EQ(order->text("emno"), engineer);
            EXPECT_EQ(order->moment("pstm"), start);
            EXPECT_EQ(order->moment("pftm"), finish);
        } else {
            const auto lines =
                erpStore->select(erp::table::assignments(), QStringLiteral("orno = ? AND acln = ?"), {orno, line});
            // Exactly one: a second line would mean the activity was planned twice, and front()
            // needs at least one.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines.front().text("emno"), engineer);
            EXPECT_EQ(lines.front().moment("pstm"), start);
            EXPECT_EQ(lines.front().moment("pftm"), finish);
        }
    }
}

// Four requests go to one engine process, three that fail and one that succeeds. The last shows
// that the earlier failures leave neither the engine nor the results in a state that spoils the
// next request.
TEST_F(SingleRequests, FailuresReachTheWizardAndLeaveNoResult)
{
    seedHandFixture();
    mirrorIntoPlanningDatabase();
    startEngine();

    // "NOSUCH-1;" is well formed but names no order, so the error has to come from the lookup; its
    // text shows the selection taken apart into order and line.
    assistant::EngineParameters p = parameters();
    p.orders = QStringLiteral("NOSUCH-1;");
    WizardRun run = ask(ScheduleType::BestEngineerForActivity, p);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.error.contains(QStringLiteral("Activity NOSUCH line 1 not found"))) << run.error.toStdString();
    EXPECT_TRUE(run.resultLines.isEmpty());

    // The data source does not exist, so opening the database fails whatever the password is. The
    // password is a word that the expected message does not contain, which lets the last check
    // find it if it were echoed.
    p = parameters();
    p.password = QStringLiteral("wrong");
    p.dataSource = QStringLiteral("NoSuchSource");
    run = ask(ScheduleType::GlobalOrders, p);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.error.contains(QStringLiteral("Cannot open the planning database NoSuchSource")))
        << run.error.toStdString();
    EXPECT_FALSE(run.error.contains(QStringLiteral("wrong"))) << "the password is never shown";

    p = parameters();
    p.engineers = QStringLiteral("E005;"); // another centre
    run = ask(ScheduleType::BestOrderForEngineer, p);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.resultLines.isEmpty());

    p = parameters();
    p.engineers = QStringLiteral("E004;");
    p.scheduleFrom = moment(0, 8);
    run = ask(ScheduleType::BestActivityForEngineer, p); // MECH: SO3
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.resultLines, QStringList{QStringLiteral("SO3;1;%1;%2;E004;").arg(moment(0, 8), moment(0, 9))});
}

// The result lines come in the order in which the work was placed, not by time: SO3 starts at
// eight and is still last. List equality therefore checks the order of priority as well as the
// times.
TEST_F(SingleRequests, GlobalScheduleOfTheHandFixture)
{
    seedHandFixture();
    mirrorIntoPlanningDatabase();
    startEngine();
    assistant::EngineParameters p = parameters();
    p.scheduleFrom = moment(0, 8);
    const WizardRun run = ask(ScheduleType::GlobalOrders, p);
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    // Priority order SO1, SO2, SO5, SO3; at Monday noon SO2 goes to E003 (five hours planned against
    // E001's six), SO5 then to E001.
    EXPECT_EQ(run.resultLines, (QStringList{QStringLiteral("SO1;0;%1;%2;E003;").arg(moment(0, 10), moment(0, 12)),
                                            QStringLiteral("SO2;0;%1;%2;E003;").arg(moment(0, 12), moment(0, 13)),
                                            QStringLiteral("SO5;0;%1;%2;E001;").arg(moment(0, 12), moment(0, 15)),
                                            QStringLiteral("SO3;0;%1;%2;E004;").arg(moment(0, 8), moment(0, 9))}));
    // SO7 lies outside the selection, so the global run has to leave its engineer blank.
    EXPECT_EQ(erpStore->find(erp::table::orders(), {QStringLiteral("SO7")})->text("emno"), QString());
}

// The demo queue: every placement lies in working calendar time of an engineer with the
// skills, no two pieces of work share an engineer's time, and the ERP holds every placement.
TEST_F(SingleRequests, GlobalScheduleOfTheDemoQueueNeverDoubleBooks)
{
    // A fixed day and a fixed seed give the same queue on each run, so a failure can be repeated.
    const QDate today(2030, 1, 7);
    erp::DemoSizes sizes = erp::DemoSizes::forOrders(300);
    sizes.engineers = 80; // enough skills among them for most of the queue
    erp::loadDemoData(*erpStore, 7, sizes, today);
    mirrorIntoPlanningDatabase();
    startEngine();

    // The existing plan and the facts to check against, read before the run.
    std::map<QString, std::vector<assistant::Interval>> busy;
    // These lines are read before the run because the engine writes its placements into the same
    // table. Read afterwards, each placement would be found overlapping itself. Lines without a
    // planned start take no time and are left out.
    for (const erp::Row &l : erpStore->select(erp::table::assignments()))
        if (l.moment("pstm"))
            busy[l.text("emno")].push_back({l.moment("pstm"), l.moment("pftm")});
    QHash<QString, QSet<QString>> skills;
    for (const erp::Row &s : erpStore->select(erp::table::skillsByEngineer()))
        skills[s.text("emno")].insert(s.text("skll"));
    // An engineer's own calendar comes first and the one of his service centre stands in when his
    // is blank. The centres are read before the engineers for that reason.
    QHash<QString, QString> calendar, centreCalendar;
    for (const erp::Row &c : erpStore->select(erp::table::serviceCenters()))
        centreCalendar[c.text("cwoc")] = c.text("ccal");
    for (const erp::Row &e : erpStore->select(erp::table::engineers()))
        calendar[e.text("emno")] = e.text("ccal").isEmpty() ? centreCalendar[e.text("cwoc")] : e.text("ccal");
    const auto queued = erpStore->select(erp::table::orders(), QStringLiteral("osta = 5 AND ityn = 0"));
    // With too few queued orders the checks below would pass without having tested much.
    ASSERT_GT(queued.size(), 50u);

    assistant::EngineParameters p = parameters();
    // The queue above was counted over all service centres, so the request must not be held to the
    // ones the parameters name.
    p.serviceCenters.clear();
    p.scheduleFrom = assistant::formatMoment(at(0, 6));
    const WizardRun run = ask(ScheduleType::GlobalOrders, p);
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    // Not all orders need a place, since skills or calendar time may run out, but more than half
    // do: of 101 queued orders at least 51.
    EXPECT_GT(run.resultLines.size(), queued.size() / 2) << "most of the queue is placed\n" << run.output.toStdString();

    std::map<QString, std::vector<assistant::Interval>> placed;
    for (const QString &line : run.resultLines) {
        SCOPED_TRACE(line.toStdString());
        const QStringList f = line.split(u';');
        // Five fields and the empty part after the closing semicolon; the indexing below relies on
        // it.
        ASSERT_EQ(f.size(), 6);
        const QString orno = f[0], engineer = f[4];
        const assistant::Interval time{*assistant::parseMoment(f[2]), *assistant::parseMoment(f[3])};
        EXPECT_GE(time.start, at(0, 6));
        placed[engineer].push_back(time);

        // The whole order goes to one engineer, so he needs the skills of all its activities
        // together. An activity names up to three, and a blank column asks for nothing.
        for (const erp::Row &a : erpStore->select(erp::table::activities(), QStringLiteral("orno = ?"), {orno})) {
            for (const char *column : {"skla", "sklb", "sklc"}) {
                if (!a.text(column).isEmpty()) {
                    EXPECT_TRUE(skills[engineer].contains(a.text(column))) << column;
                }
            }
        }

        // Working time inside the placement is the order's duration; no absence touches it.
        qint64 working = 0;
        // Walks through the engineer's whole calendar, because a long order may carry on over
        // several days and its working time is then the sum of its parts.
        for (const erp::Row &c :
             erpStore->select(erp::table::calendarLines(), QStringLiteral("ccal = ?"), {calendar[engineer]})) {
            // Calendar times are whole numbers in the form hhmm: 1630 gives 16 hours and 30
            // minutes, 59400 seconds after local midnight.
            const QDate day = QDate::fromString(c.text("stdt"), Qt::ISODate);
            const qint64 s =
                day.startOfDay().toSecsSinceEpoch() + (c.integer("sttm") / 100) * 3600 + (c.integer("sttm") % 100) * 60;
            const qint64 e =
                day.startOfDay().toSecsSinceEpoch() + (c.integer("entm") / 100) * 3600 + (c.integer("entm") % 100) * 60;
            // The part two intervals share, or 0 when they lie apart. A placement from 14:00 to
            // 9:00 the next day shares 14:00 to 16:30 with a working day of 8:00 to 16:30, which
            // is 9000 seconds.
            const qint64 overlap = std::max<qint64>(0, std::min(e, time.finish) - std::max(s, time.start));
            if (c.text("ract") == QLatin1String("WORK"))
                working += overlap;
            else
                EXPECT_EQ(overlap, 0) << "absence " << c.text("stdt").toStdString();
        }
        const auto order = erpStore->find(erp::table::orders(), {orno});
        ASSERT_TRUE(order);
        // The duration is in hours, rounded to whole minutes with a quarter of an hour as the
        // least: 1.333 hours become 80 minutes or 4800 seconds, 0.1 hours become 900 seconds and
        // not 360.
        EXPECT_EQ(working, std::max<qint64>(900, qint64(std::llround(order->real("ordu") * 60)) * 60));

        // The ERP holds it.
        EXPECT_EQ(order->text("emno"), engineer);
        EXPECT_EQ(order->moment("pstm"), time.start);
        EXPECT_EQ(order->moment("pftm"), time.finish);
        // The queue was selected with status 5; being placed moves an order on to 10.
        EXPECT_EQ(order->integer("osta"), 10);
    }

    // Sorted by start, it is enough to compare neighbours: when each finish is no later than the
    // next start, no two placements overlap. Work that follows on directly, finish equal to start,
    // is allowed.
    for (auto &[engineer, times] : placed) {
        std::vector<assistant::Interval> all = times;
        std::sort(all.begin(), all.end(), [](auto &a, auto &b) { return a.start < b.start; });
        for (size_t i = 1; i < all.size(); ++i)
            EXPECT_LE(all[i - 1].finish, all[i].start) << engineer.toStdString() << " placed twice at once";
        // The placements are held against the plan read before the run. An engineer without one
        // gets an empty list from the map, and touching ends again do not count as an overlap.
        for (const auto &mine : times)
            for (const auto &existing : busy[engineer])
                EXPECT_FALSE(mine.start < existing.finish && existing.start < mine.finish)
                    << engineer.toStdString() << " placed over his existing plan";
    }
}

/*
 * Checks the demo data generator and the table definitions it fills. Some tests hand the generator
 * a callback and gather what they need from the rows as they come, without a store; the others
 * load the data into a temporary store and query it. The gathering helpers (fingerprint,
 * engineersDay, demoPlans) return plain results that the tests then examine. The generator gets a
 * seed, sizes derived from a number of orders, and one fixed day, so a failure can be repeated.
 * The last test needs no data and compares the store's tables with the planning database's.
 */
#include "erptestsupport.h"

#include "erp/demodata.h"
#include "erp/tables.h"
#include "platform/dbschema/tables.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace erptest;
namespace table = erp::table;

namespace {

// A Monday, used as today throughout, so that the generated dates do not depend on when the tests
// run.
const QDate kToday(2030, 1, 7);

// Reduces a whole data set to one digest, so two runs can be compared without keeping their rows.
// The order of the rows counts as well as their values.
QByteArray fingerprint(std::uint64_t seed, int orders)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    erp::DemoGenerator(seed, erp::DemoSizes::forOrders(orders), kToday).generate([&](const erp::Row &row) {
        // The table's code goes in before the values, and a bar follows each value. Without the
        // bar, "ab" and "c" in neighbouring columns would hash like "a" and "bc".
        hash.addData(row.table().code().toUtf8());
        for (int i = 0; i < int(row.table().columns().size()); ++i)
            hash.addData(row.at(i).toString().toUtf8() + '|');
    });
    return hash.result();
}

// Looks at the type the value is stored as, not at whether it could be converted: a text "12" is
// refused, and so are a bool and a double.
bool isWholeNumber(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
           || type == QMetaType::ULongLong;
}

// What is wrong with a value for its column of the planning database; empty when it fits.
std::string misfit(const erp::ColumnDef &column, const dbschema::Column &described, const QVariant &value)
{
    // The width matters for texts alone. A day is accepted when its text form reads as an ISO
    // date, a moment has to be a whole number like Int and Flag, and a Real column also takes
    // whole numbers.
    switch (column.type) {
    case erp::ColumnType::Text:
        if (value.typeId() != QMetaType::QString)
            return "not a text";
        return value.toString().size() > described.width ? "longer than " + std::to_string(described.width) : "";
    case erp::ColumnType::Day: return QDate::fromString(value.toString(), Qt::ISODate).isValid() ? "" : "not a day";
    case erp::ColumnType::Int:
    case erp::ColumnType::Flag:
    case erp::ColumnType::Moment: return isWholeNumber(value) ? "" : "not a whole number";
    case erp::ColumnType::Real:
        return isWholeNumber(value) || value.typeId() == QMetaType::Double ? "" : "not a number";
    }
    return "unknown column type";
}

} // namespace

// The data copy writes what the ERP delivers into the planning database's columns: numbers where
// they hold numbers, texts no wider than the column, at every size the demo is made in (codes
// numbered per engineer, configuration or order grow with it).
class DemoDataSize : public ::testing::TestWithParam<int>
{
};

TEST_P(DemoDataSize, EveryValueFitsItsMirrorColumn)
{
    // One example per column and problem: a large store would repeat each many times.
    std::map<std::string, std::string> misfits;
    // The rows are checked as they are generated and then dropped, which keeps the run with 300000
    // orders from holding its data in memory.
    erp::DemoGenerator(11, erp::DemoSizes::forOrders(GetParam()), kToday).generate([&](const erp::Row &row) {
        const dbschema::Table *mirror = dbschema::FindTable(row.table().code().toStdString());
        // An ASSERT inside the callback leaves the callback only. The generator goes on, and the
        // test carries on with the next row.
        ASSERT_NE(mirror, nullptr) << row.table().code().toStdString();
        for (int i = 0; i < int(row.table().columns().size()); ++i) {
            const erp::ColumnDef &column = row.table().columns()[i];
            const std::string problem = misfit(column, mirror->column(column.name.toStdString()), row.at(i));
            if (!problem.empty())
                misfits.emplace(row.table().code().toStdString() + '.' + column.name.toStdString() + ": " + problem,
                                row.at(i).toString().toStdString());
        }
    });
    // emplace keeps the first value stored for a key, so the message shows the first offending
    // value for each column and problem.
    EXPECT_TRUE(misfits.empty()) << ::testing::PrintToString(misfits);
}

// The values are numbers of orders, one small company and one a thousand times larger.
INSTANTIATE_TEST_SUITE_P(Orders, DemoDataSize, ::testing::Values(300, 300000));

// The second comparison guards the first: a generator that ignored its seed would pass the check
// for equal data.
TEST(DemoData, SameSeedGivesTheSameDataAndAnotherSeedOtherData)
{
    EXPECT_EQ(fingerprint(7, 300), fingerprint(7, 300));
    EXPECT_NE(fingerprint(7, 300), fingerprint(8, 300));
}

TEST(DemoData, LoadedDataIsConsistentAndCoversEveryOrderStatus)
{
    TempStore temp;
    erp::Store &s = *temp.store;
    const qint64 rows = erp::loadDemoData(s, 42, erp::DemoSizes::forOrders(400), kToday);
    EXPECT_EQ(s.count(table::orders()), 400);
    // loadDemoData returns the number of rows it wrote, and exactly one of them is expected to
    // have no journal entry.
    EXPECT_EQ(qint64(s.journal().size()), rows - 1); // every business row journalled as an insert

    std::set<int> statuses;
    int freeOrders = 0, plannedAhead = 0;
    const qint64 todayStart = kToday.startOfDay().toSecsSinceEpoch();
    for (const erp::Row &o : s.select(table::orders())) {
        statuses.insert(o.integer("osta"));
        // The references are followed by hand here: the order's configuration and address must
        // exist, and it needs at least one activity.
        ASSERT_TRUE(s.find(table::configurations(), {o.text("ccfg")})) << o.text("orno").toStdString();
        ASSERT_TRUE(s.find(table::addresses(), {o.text("lcad")}));
        EXPECT_GE(s.count(table::activities(), "orno = ?", {o.text("orno")}), 1);
        // An order in status 5 is still free, so it has neither an engineer nor assignment lines.
        // One in status 10 has an engineer that exists and a planned start. The other statuses get
        // just the common checks above.
        if (o.integer("osta") == 5) {
            ++freeOrders;
            EXPECT_TRUE(o.text("emno").isEmpty());
            EXPECT_EQ(s.count(table::assignments(), "orno = ?", {o.text("orno")}), 0);
        } else if (o.integer("osta") == 10) {
            ASSERT_TRUE(s.find(table::engineers(), {o.text("emno")}));
            EXPECT_GE(o.moment("pstm"), todayStart);
            // The limit is five weeks: 35 * 86400 is 3024000 seconds after the start of today, and
            // that moment itself is already too late.
            EXPECT_LT(o.moment("pstm"), todayStart + 35 * 86400);
            plannedAhead += o.moment("pstm") >= todayStart;
        }
    }
    // The sets must be equal, so a status missing from the data fails as well as one that is not
    // listed here.
    EXPECT_EQ(statuses, (std::set<int>{5, 10, 15, 20, 23, 25, 35}));
    // More than 80 of the 400 orders, over a fifth, have to be free, and the same goes for those
    // planned ahead.
    EXPECT_GT(freeOrders, 80);
    EXPECT_GT(plannedAhead, 80);
    // An assignment line points to its activity by order number and line number together.
    for (const erp::Row &line : s.select(table::assignments()))
        ASSERT_TRUE(s.find(table::activities(), {line.text("orno"), line.integer("acln")}));
    for (const erp::Row &e : s.select(table::engineers())) {
        EXPECT_GE(s.count(table::skillsByEngineer(), "emno = ?", {e.text("emno")}), 1);
        EXPECT_FALSE(e.text("dsca").isEmpty());
    }
    EXPECT_GT(s.count(table::calendarLines()), 0);
    EXPECT_GT(s.count(table::plannedActivities()), 0);
    EXPECT_TRUE(s.find(table::serviceParameters(), {erp::kDemoCompany}));
}

// A write that fails halfway, after thousands of rows, ends the load with the store's error and
// leaves the store as it was (journal included).
TEST(DemoData, ALoadFailingHalfwayLeavesTheStoreAsItWas)
{
    TempStore temp;
    erp::Store &s = *temp.store;
    erp::Row taken(table::orders());
    // Taking this number beforehand makes the load run into an existing key. With 3000 orders
    // asked for, that happens in the middle of the orders and not at the first row.
    taken.set("orno", QStringLiteral("SO0001500")); // the demo's own number for its 1 500th order
    s.insert(taken);
    // Counted after the insert above, so the entry of that one order belongs to the state that
    // must come back.
    const qint64 journalled = qint64(s.journal().size());

    EXPECT_THROW(erp::loadDemoData(s, 42, erp::DemoSizes::forOrders(3000), kToday), erp::StoreError);
    // The one order left is the one inserted by hand. Addresses and service parameters are looked
    // at too, because undoing the orders alone would not be enough.
    EXPECT_EQ(s.count(table::orders()), 1);
    EXPECT_EQ(s.count(table::addresses()), 0);
    EXPECT_EQ(qint64(s.journal().size()), journalled);
    EXPECT_FALSE(s.find(table::serviceParameters(), {erp::kDemoCompany}));
}

// The sizes are derived from the number of orders, and for three orders a plain proportion could
// come out at no engineers or no centre. This holds the lower limits.
TEST(DemoData, AHandfulOfOrdersStillMakesAPlannableCompany)
{
    TempStore temp;
    erp::loadDemoData(*temp.store, 1, erp::DemoSizes::forOrders(3), kToday);
    EXPECT_EQ(temp.store->count(table::orders()), 3);
    EXPECT_GE(temp.store->count(table::engineers()), 3);
    EXPECT_GE(temp.store->count(table::serviceCenters()), 1);
}

// What the demo gives an engineer to do: his calendar lines by local day, and his assignment
// lines as the engineer views show them.
struct EngineersDay
{
    // The times are seconds since the epoch. An actual time of 0 means there is none, and Overlaps
    // then leaves the actual times out.
    struct Job
    {
        QString orno;
        qint64 start, finish, actualStart, actualFinish;
    };
    std::map<QString, QString> calendarOf; // engineer -> calendar code
    // Calendar code, then local day, then the lines of that day, as a day can have several.
    std::map<QString, std::map<QDate, std::vector<erp::Row>>> linesOfCalendar;
    std::map<QString, std::vector<Job>> jobsOf;
    std::map<QString, std::vector<Job>> ordersOf; // an order's span, from its first job to its last
};

// What overlaps in a list of jobs or orders of one engineer, planned or done.
std::vector<std::string> Overlaps(std::vector<EngineersDay::Job> list)
{
    // Once sorted by start, comparing neighbours is enough to tell whether there is an overlap,
    // though not to name them all. Of 9-12, 10-11 and 11:30-13 the first two are reported, while
    // the first and third are not. The list is taken by value because it is sorted here.
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    std::vector<std::string> overlaps;
    for (size_t i = 1; i < list.size(); ++i) {
        const EngineersDay::Job &before = list[i - 1], &job = list[i];
        // The comparison is strict, so a job may start in the very second the one before it
        // finishes. Actual times are compared only where both jobs have them.
        if (job.start < before.finish
            || (before.actualFinish && job.actualStart && job.actualStart < before.actualFinish))
            overlaps.push_back(before.orno.toStdString() + " and " + job.orno.toStdString());
    }
    return overlaps;
}

// Generates the data once and sorts the rows by table into the maps of EngineersDay. Rows of
// tables not named here are passed over.
EngineersDay engineersDay(std::uint64_t seed, int orders)
{
    EngineersDay plan;
    std::map<QString, QString> centreCalendars;
    erp::DemoGenerator(seed, erp::DemoSizes::forOrders(orders), kToday).generate([&](const erp::Row &row) {
        // Tables are told apart by address, which works because the functions in table return a
        // reference to one definition and a row refers to that same one.
        if (&row.table() == &table::serviceCenters()) {
            centreCalendars[row.text("cwoc")] = row.text("ccal");
        } else if (&row.table() == &table::engineers()) {
            const QString own = row.text("ccal");
            // An engineer without a calendar of his own takes that of his service centre. The
            // centres must therefore be generated before the engineers; at() throws if a centre is
            // not yet known.
            plan.calendarOf[row.text("emno")] = own.isEmpty() ? centreCalendars.at(row.text("cwoc")) : own;
        } else if (&row.table() == &table::calendarLines()) {
            const QDate day = QDate::fromString(row.text("stdt"), Qt::ISODate);
            plan.linesOfCalendar[row.text("ccal")][day].push_back(row);
        } else if (&row.table() == &table::assignments()) {
            plan.jobsOf[row.text("emno")].push_back(
                {row.text("orno"), row.moment("pstm"), row.moment("pftm"), row.moment("astm"), row.moment("aftm")});
        } else if (&row.table() == &table::orders() && row.moment("pstm")) {
            plan.ordersOf[row.text("emno")].push_back(
                {row.text("orno"), row.moment("pstm"), row.moment("pftm"), row.moment("astm"), row.moment("aftm")});
        }
    });
    return plan;
}

// The engineer views show each engineer's jobs one after another, inside the available time of
// his calendar: never two at once, never on a holiday, a weekend or outside working hours.
TEST(DemoData, EachEngineerWorksOneJobAfterAnotherInsideHisWorkingHours)
{
    // Two seeds with different sizes, so that the rule is not checked on a single lucky plan.
    for (const auto &[seed, orders] : {std::pair<std::uint64_t, int>{1, 2000}, {42, 400}}) {
        const EngineersDay plan = engineersDay(seed, orders);
        int jobs = 0, onCalendarDays = 0;
        for (const auto &[engineer, list] : plan.jobsOf) {
            SCOPED_TRACE(engineer.toStdString());
            const auto &calendar = plan.linesOfCalendar.at(plan.calendarOf.at(engineer));
            for (const EngineersDay::Job &job : list) {
                ++jobs;
                const QDateTime start = QDateTime::fromSecsSinceEpoch(job.start);
                const QDateTime finish = QDateTime::fromSecsSinceEpoch(job.finish);
                // A job has to begin and end on the same local day, as the lookup below uses the
                // calendar lines of the start day alone.
                ASSERT_EQ(start.date(), finish.date()) << job.orno.toStdString();
                // Qt counts the days of the week from Monday as 1, so up to 5 means Monday to
                // Friday.
                ASSERT_LE(start.date().dayOfWeek(), 5) << job.orno.toStdString();
                const auto day = calendar.find(start.date());
                // A day for which the calendar has no lines says nothing about working hours and
                // is passed over. The count of the other days is checked at the end, so this
                // exception cannot swallow most of the jobs.
                if (day != calendar.end()) {
                    ++onCalendarDays;
                    // One WORK line has to contain the whole job, its limits included. A job
                    // reaching from one line into the next fails, and so does a job on a day that
                    // has lines but none for work.
                    const bool inWorkingTime = std::any_of(day->second.begin(), day->second.end(), [&](const auto &l) {
                        return l.text("ract") == QLatin1String("WORK") && l.moment("ustm") <= job.start
                               && job.finish <= l.moment("uftm");
                    });
                    EXPECT_TRUE(inWorkingTime) << job.orno.toStdString() << " " << start.toString().toStdString();
                }
            }
            EXPECT_EQ(Overlaps(list), std::vector<std::string>{}) << "jobs";
            EXPECT_EQ(Overlaps(plan.ordersOf.at(engineer)), std::vector<std::string>{}) << "orders";
        }
        // Keeps the loops above from passing on too little data: 2000 orders must give more than
        // 1000 jobs.
        EXPECT_GT(jobs, orders / 2);
        EXPECT_GT(onCalendarDays, jobs / 2) << "most work lies on days the calendars cover";
    }
}

// What the demo plans for the object views: by configuration its objects and their planned
// maintenance.
struct DemoPlans
{
    // An object is identified by its code and sequence number together, and both maps use that
    // pair, so their sizes can be compared by configuration.
    std::map<QString, std::set<std::pair<QString, int>>> objectsByConfiguration;
    std::map<QString, std::map<std::pair<QString, int>, std::vector<qint64>>> maintenanceByConfiguration;
    // The set drops repeated keys while maintenanceRows counts the rows, so the two differ as soon
    // as two planned activities share a key.
    std::set<std::tuple<QString, QString, int>> maintenanceKeys;
    int maintenanceRows = 0;
};

DemoPlans demoPlans(std::uint64_t seed)
{
    DemoPlans plans;
    erp::DemoGenerator(seed, erp::DemoSizes::forOrders(2000), kToday).generate([&](const erp::Row &row) {
        if (&row.table() == &table::objects()) {
            plans.objectsByConfiguration[row.text("ccfg")].insert({row.text("crob"), row.integer("oseq")});
        } else if (&row.table() == &table::plannedActivities()) {
            plans.maintenanceByConfiguration[row.text("ccfg")][{row.text("crob"), row.integer("oseq")}].push_back(
                row.moment("psct"));
            plans.maintenanceKeys.insert({row.text("ccfg"), row.text("crac"), row.integer("aseq")});
            ++plans.maintenanceRows;
        }
    });
    return plans;
}

TEST(DemoData, AConfigurationUnderContractHasEachObjectServicedEveryFewWeeks)
{
    const DemoPlans plans = demoPlans(1);
    const qint64 todayStart = kToday.startOfDay().toSecsSinceEpoch();
    constexpr qint64 kDay = 86400;
    EXPECT_GT(plans.maintenanceByConfiguration.size(), 20u);
    EXPECT_EQ(int(plans.maintenanceKeys.size()), plans.maintenanceRows)
        << "every planned activity has a key of its own";
    for (const auto &[configuration, byObject] : plans.maintenanceByConfiguration) {
        // byObject has an entry only for an object with at least one planned activity, so a
        // smaller size means that some object is left out.
        EXPECT_EQ(byObject.size(), plans.objectsByConfiguration.at(configuration).size())
            << configuration.toStdString() << ": every object is serviced";
        for (const auto &[object, starts] : byObject) {
            EXPECT_GE(starts.size(), 2u) << configuration.toStdString();
            for (qint64 start : starts) {
                // The starts lie in a window of ninety days that opens three days after today: day
                // 3 is allowed, day 93 no longer.
                EXPECT_GE(start, todayStart + 3 * kDay);
                EXPECT_LT(start, todayStart + 93 * kDay);
            }
        }
    }
}

// The store's business tables are the planning database's mirror tables: same code, columns in
// order and key, less what only the planning side keeps (the copy mark, the calendar's hours text).
TEST(StoreTables, AreTheMirrorTablesWithoutThePlanningSidesColumns)
{
    int mirrors = 0;
    for (const dbschema::Table *mirror : dbschema::Tables()) {
        if (mirror->section != dbschema::Section::ErpMirror)
            continue;
        ++mirrors;
        // The name is handed over with its length, so it need not end in a zero character. A code
        // the store does not know gives a null pointer, which the next line catches.
        const erp::TableDef *store = table::byCode(QString::fromLatin1(mirror->name.data(), mirror->name.size()));
        ASSERT_NE(store, nullptr) << mirror->name;
        QStringList expected;
        for (const dbschema::Column &column : mirror->columns)
            if (column.name != "upd_flag" && column.name != "ahrs")
                expected << QString::fromLatin1(column.name.data(), column.name.size());
        QStringList columns;
        for (const erp::ColumnDef &column : store->columns())
            columns << column.name;
        // Lists are compared here, so a column in another place fails as well as a missing one.
        EXPECT_EQ(columns, expected) << mirror->name;
        EXPECT_EQ(store->key().size(), mirror->keyLength) << mirror->name;
    }
    // The loop finds a store table for each mirror; the equal counts then show that no business
    // table is left without one.
    EXPECT_EQ(mirrors, int(table::business().size()));
    // Column names compare as SQL compares them.
    EXPECT_EQ(table::serviceAreas().indexOf("CCur"), table::serviceAreas().indexOf("ccur"));
    // The equality above would also hold if neither spelling were found, both being -1. This line
    // rules that out.
    EXPECT_GE(table::serviceAreas().indexOf("CCur"), 0);
    EXPECT_EQ(table::serviceAreas().indexOf("ccurx"), -1);
    // A row's column named by a literal is found the same way, letter case included.
    erp::Row area(table::serviceAreas());
    area.set("CCur", QStringLiteral("EUR")).set("csar", QStringLiteral("A1"));
    EXPECT_EQ(area.text(QStringLiteral("ccur")), QStringLiteral("EUR"));
    EXPECT_EQ(area.text(QStringLiteral("CSAR")), QStringLiteral("A1"));
    // A misspelt column name throws instead of being ignored, so a value cannot get lost
    // unnoticed.
    EXPECT_THROW(area.set("ccurx", 1), std::logic_error);
}

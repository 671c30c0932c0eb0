// The ERP's business objects over a seeded store: the factory by ProgID, list ranges,
// the audit reader over the change journal, calendar batches, the date object and the
// directory service.

#include "erptestsupport.h"

#include "erp/businessobjects.h"
#include "erp/directoryservice.h"
#include "erp/entities.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace erp;

// The name that SetUp writes into the directory file and that managers are initialised with. The
// two must match, since Initialize looks the store up by it.
const QString kBus = QStringLiteral("cn=erp, o=velm");

// Upper bound for a text range: n copies of U+007F, with n chosen by the caller, so High(3) is
// three of them. The list test expects it to admit even a code starting with é, which a plain
// comparison by code point would put above it.
QString High(int n)
{
    return QString(n, QChar(0x7F));
}

class BusinessObjectsTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary store, seeded here, and a directory file with one entry
    // that leads from kBus to that store's path. The QSettings object is local, so its destructor
    // has written the file by the time a test body asks a manager to read it.
    void SetUp() override
    {
        erptest::seedFixture(*fixture.store);
        directory = fixture.dir.filePath(QStringLiteral("directory.ini"));
        QSettings ini(directory, QSettings::IniFormat);
        ini.beginWriteArray(QStringLiteral("Components"));
        ini.setArrayIndex(0);
        ini.setValue(QStringLiteral("Name"), kBus);
        ini.setValue(QStringLiteral("Store"), fixture.store->path());
        ini.endArray();
    }

    // Gives a manager that is ready for list calls. The factory is a temporary and is gone when
    // this returns, so the manager must not depend on it afterwards.
    std::unique_ptr<Manager> Initialized(const QString &progId)
    {
        auto manager = ComponentFactory(directory).createManager(progId);
        manager->Initialize(kBus);
        return manager;
    }

    // Runs SQL on the store file directly, beside the store's own connection.
    void Sql(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(fixture.store->path().toUtf8().constData(), &db), SQLITE_OK);
        // Waits up to five seconds for a lock held by the store's own connection instead of
        // failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // Closed before the result is checked, because a failing ASSERT returns from here and
        // would leave the connection open.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
    }

    // Walks the list to its end, so the caller can't read it again. Keys come back in the order of
    // the walk, which lets a test compare that order as well.
    static QStringList Keys(Enumeration &list, const QString &getter)
    {
        QStringList keys;
        while (list.hasMoreElements())
            keys << list.nextElement()->get(getter).toString();
        return keys;
    }

    erptest::TempStore fixture;
    QString directory;
};

TEST_F(BusinessObjectsTest, EveryProgIdOfTheCopyCreatesItsComponent)
{
    const ComponentFactory factory(directory);
    for (const char *stem :
         {"Kv7qGENtsmdmGeneralServiceParameters.GeneralServiceParameters", "ResponseTimes.ResponseTimes",
          "PriorityTimeScale.PriorityTimeScale", "ServiceTypes.ServiceTypes", "ServiceCenters.ServiceCenters",
          "ServiceAreas.ServiceAreas", "Skills.Skills", "SkillsByEmployee.SkillsByEmployee",
          "ServiceEmployees.ServiceEmployees", "Addresses.Addresses", "AvailabilityType.AvailabilityType",
          "Configurations.Configurations", "ServiceObjects.ServiceObjects", "ServiceOrders.ServiceOrders",
          "ServiceOrderEngineers.ServiceOrderEngineers",
          "Kv7qVTXtssocServiceExecutionAssignments.ServiceExecutionAssignments",
          "ServiceOrderActivities.ServiceOrderActivities", "PlannedActivities.PlannedActivities"}) {
        SCOPED_TRACE(stem);
        // The plain stem names the business object and the stem with "Manager" added names its
        // manager, so one list covers both create functions.
        EXPECT_NE(factory.createManager(QLatin1String(stem) + QLatin1String("Manager")), nullptr);
        EXPECT_NE(factory.createBusinessObject(QLatin1String(stem)), nullptr);
    }
    EXPECT_NE(factory.createCalendarManager(QStringLiteral("Calendars.CalendarManager")), nullptr);
    EXPECT_NE(factory.createAuditCriteria(QStringLiteral("audit.auditCriteria")), nullptr);
    EXPECT_NE(factory.createAuditPeriod(QStringLiteral("audit.period")), nullptr);
    EXPECT_NE(factory.createAuditParameter(QStringLiteral("audit.Parameter")), nullptr);
    EXPECT_NE(factory.createAuditReader(QStringLiteral("audit.AuditReader")), nullptr);
    EXPECT_NE(factory.createRecordStatus(QStringLiteral("audit.RecordStatus")), nullptr);
    // An object's ProgID is not accepted where a manager's is wanted. The next check differs from
    // the valid name only in the case of two letters, so names are matched with case.
    EXPECT_THROW(factory.createManager(QStringLiteral("ServiceTypes.ServiceTypes")), ErpError);
    EXPECT_THROW(factory.createAuditReader(QStringLiteral("audit.auditreader")), ErpError);
}

// Goes through the ways a call can go wrong before and after Initialize. A caller that received an
// empty list instead of an ErpError would take the fault for "no records".
TEST_F(BusinessObjectsTest, FaultsAreErrorsNeverEmptyAnswers)
{
    const ComponentFactory factory(directory);
    auto manager = factory.createManager(QStringLiteral("ServiceOrders.ServiceOrdersManager"));
    EXPECT_THROW(manager->call(QStringLiteral("listServiceOrders"), {"", High(9)}), ErpError) << "not initialised";
    // The failed attempt must leave the manager usable: the same object is initialised
    // successfully further down.
    EXPECT_THROW(manager->Initialize(QStringLiteral("cn=other")), ErpError);
    EXPECT_THROW(ComponentFactory(directory + QStringLiteral(".missing"))
                     .createManager(QStringLiteral("ServiceOrders.ServiceOrdersManager"))
                     ->Initialize(kBus),
                 ErpError);

    manager->Initialize(kBus);
    EXPECT_THROW(manager->call(QStringLiteral("listServiceOrders"), {""}), ErpError) << "one bound short";
    // Members belong to the entity: List works on the service types manager in the tests below but
    // is unknown to the orders manager.
    EXPECT_THROW(manager->call(QStringLiteral("List"), {"", High(9)}), ErpError) << "no such member";
    // The manager is already initialised when its table disappears, so this fault arises in the
    // query itself and not in the checks made before it.
    Sql("DROP TABLE tssoc200");
    EXPECT_THROW(manager->call(QStringLiteral("listServiceOrders"), {"", High(9)}), ErpError);
}

TEST_F(BusinessObjectsTest, ListRangesFilterAsGiven)
{
    Row type(table::serviceTypes());
    // The codes mix upper case, lower case and a non-ASCII letter, written as UTF-8 bytes, to show
    // that ranges compare with case. "zz" sorts after "ZZZ" and so falls outside a range ending
    // there.
    for (const char *code : {"A", "MNT", "ZZZ", "zz", "\xc3\xa9t"}) {
        type.set("cstp", QString::fromUtf8(code));
        fixture.store->insert(type);
    }
    auto types = Initialized(QStringLiteral("ServiceTypes.ServiceTypesManager"));
    struct Case
    {
        QString low, high;
        QStringList expected;
    };
    // Bounds are inclusive. "B".."ZZZ" drops "A" below it and "zz" and "ét" above it, "MNT".."MNT"
    // picks a single code, and the reversed "N".."M" gives an empty list rather than an error.
    const Case cases[] = {
        {"", High(3), {"A", "MNT", "ZZZ", "zz", QString::fromUtf8("\xc3\xa9t")}}, // 127 tops every code
        {"B", "ZZZ", {"MNT", "ZZZ"}}, // both ends included
        {"MNT", "MNT", {"MNT"}},
        {"N", "M", {}},
    };
    for (const Case &c : cases) {
        auto list = types->List({c.low, c.high});
        QStringList keys = Keys(*list, QStringLiteral("getServiceType"));
        // Both sides are sorted because only the membership of the range is checked here, not the
        // order in which the store returns it.
        keys.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(keys, expected) << c.low.toStdString() << ".." << c.high.toStdString();
    }

    auto orders = Initialized(QStringLiteral("ServiceOrders.ServiceOrdersManager"));
    // The last two arguments bound the status, both ends included. SO2 has status 5, while SO1 and
    // SO3 lie in 10..15, so 20..35 is empty although it is a valid range. The keys are not sorted
    // here, so the answer must already come in order number sequence.
    const std::pair<std::pair<int, int>, QStringList> statusCases[] = {
        {{5, 35}, {"SO1", "SO2", "SO3"}}, {{5, 5}, {"SO2"}}, {{10, 15}, {"SO1", "SO3"}}, {{20, 35}, {}}};
    for (const auto &[statuses, expected] : statusCases) {
        auto list =
            orders->call(QStringLiteral("listServiceOrdersWithStatus"), {"", High(9), statuses.first, statuses.second});
        EXPECT_EQ(Keys(*list, QStringLiteral("getServiceOrder")), expected)
            << statuses.first << ".." << statuses.second;
    }
    // Equal bounds on the key fetch exactly one record, which is how a single order is looked up
    // through a list call.
    auto one = orders->call(QStringLiteral("listServiceOrders"), {"SO3", "SO3"});
    ASSERT_TRUE(one->hasMoreElements());
    const ErpObjectPtr so3 = one->nextElement();
    EXPECT_EQ(so3->get(QStringLiteral("getOrderStatus")).toInt(), 15);
    EXPECT_EQ(so3->get(QStringLiteral("getPlannedStartTime")).value<ErpDate>().toLocal(),
              QDateTime(QDate(2030, 1, 8), QTime(8, 0)));
    // An unset date is still returned as an ErpDate, recognised by year 0, the same value
    // ErpDate::none() gives. Callers have to test for it before using the date.
    EXPECT_EQ(so3->get(QStringLiteral("getExecutionStartTime")).value<ErpDate>().getYear(), 0) << "no date";
    EXPECT_THROW(so3->get(QStringLiteral("getNothing")), ErpError);
    // A getter resolved once answers as its name does; resolved in another entity, it is
    // looked up by name again; an unknown one is the same fault.
    const EntityDef &orderEntity = orders->entity();
    const EntityDef &objectEntity = *entity::byManagerProgId(QStringLiteral("ServiceObjects.ServiceObjectsManager"));
    for (const QString &getter : {QStringLiteral("getOrderStatus"), QStringLiteral("getServiceOrder")}) {
        EXPECT_EQ(so3->get(ResolvedGetter(orderEntity, getter)), so3->get(getter)) << getter.toStdString();
        EXPECT_EQ(so3->get(ResolvedGetter(objectEntity, getter)), so3->get(getter)) << getter.toStdString();
    }
    EXPECT_THROW(so3->get(ResolvedGetter(orderEntity, QStringLiteral("getNothing"))), ErpError);
    // After its only element the answer must report its end, and asking for another element is an
    // error, not a null object.
    EXPECT_FALSE(one->hasMoreElements());
    EXPECT_THROW(one->nextElement(), ErpError);

    // The six arguments are three low and high pairs, one for each filtered column. OBJ1 is found
    // with 0..9999 in the last pair but not with 2..9999, so that column holds a value below 2,
    // and all pairs must match together.
    auto numbers = Initialized(QStringLiteral("ServiceObjects.ServiceObjectsManager"));
    EXPECT_EQ(Keys(*numbers->List({"", High(8), "", High(50), 0, 9999}), QStringLiteral("getServiceObject")),
              QStringList{"OBJ1"});
    EXPECT_TRUE(
        Keys(*numbers->List({"", High(8), "", High(50), 2, 9999}), QStringLiteral("getServiceObject")).isEmpty());
}

// A list answer is read from the store as it is walked: two answers of one member walk side
// by side, a closed manager leaves an open answer readable, and a store that fails part way
// through fails the walk rather than ending it early.
TEST_F(BusinessObjectsTest, ListAnswersAreReadAsTheyAreWalked)
{
    constexpr int kTypes = 3000; // many pages of the store file
    {
        // The inner block ends the transaction before any manager reads, so the lists see all rows
        // committed.
        Store::Transaction transaction(*fixture.store);
        Row type(table::serviceTypes());
        for (int i = 0; i < kTypes; ++i) {
            // Zero padding to five digits gives T00000 to T02999. The 40 characters of description
            // make each row at least 45 bytes, so 3000 rows take over 130,000 bytes, far more than
            // the part of the file kept later on.
            type.set("cstp", QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')));
            type.set("dsca", QString(40, QLatin1Char('d')));
            fixture.store->insert(type);
        }
        transaction.commit();
    }
    auto types = Initialized(QStringLiteral("ServiceTypes.ServiceTypesManager"));
    auto first = types->List({"", High(3)});
    auto second = types->List({"", High(3)});
    int walked = 0;
    while (first->hasMoreElements() && second->hasMoreElements()) {
        const QString a = first->nextElement()->get(QStringLiteral("getServiceType")).toString();
        EXPECT_EQ(second->nextElement()->get(QStringLiteral("getServiceType")).toString(), a);
        // Closes the manager after 1500 elements, with both answers half read. The remaining 1500
        // must still arrive from each, so an answer has to keep alive whatever it reads from.
        if (++walked == kTypes / 2)
            types->Close();
    }
    EXPECT_EQ(walked, kTypes);
    EXPECT_FALSE(first->hasMoreElements());
    EXPECT_FALSE(second->hasMoreElements());

    // A closed manager can be initialised again and then used as before.
    types->Initialize(kBus);
    // Rows still in the write-ahead log would be read from there, and cutting the main file would
    // then not touch them.
    Sql("PRAGMA wal_checkpoint(TRUNCATE)"); // every row in the store file itself
    auto broken = types->List({"", High(3)});
    // Proves that the walk has begun with good data before the file is cut, so the error can only
    // come from reading further.
    ASSERT_TRUE(broken->hasMoreElements());
    // Keeps 16,384 bytes, room for only a few hundred of the 3000 rows, so the walk is bound to
    // run into the lost part.
    ASSERT_TRUE(QFile::resize(fixture.store->path(), 4 * 4096)) << "the rest of the file is lost";
    int read = 0;
    // The whole loop stands inside the check because either hasMoreElements or nextElement may be
    // the call that reaches the lost pages. A loop that simply ended would fail the test.
    EXPECT_THROW(
        while (broken->hasMoreElements()) {
            broken->nextElement();
            ++read;
        },
        ErpError);
    EXPECT_LT(read, kTypes);
}

TEST_F(BusinessObjectsTest, ShowGivesTheSingleRecordOrNothing)
{
    auto parameters =
        Initialized(QStringLiteral("Kv7qGENtsmdmGeneralServiceParameters.GeneralServiceParametersManager"));
    // No parameter record has been stored yet, and Show answers that with null instead of an
    // error. Callers must check before reading from it.
    EXPECT_EQ(parameters->Show(), nullptr);
    Row general(table::generalParameters());
    // The two skills get different values so that the getter below proves it reads sklb and not
    // skla.
    general.set("skla", "1").set("sklb", "2");
    fixture.store->insert(general);
    const ErpObjectPtr shown = parameters->Show();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get(QStringLiteral("getSkillII")).toString(), "2");
}

TEST_F(BusinessObjectsTest, AuditReaderAnswersTheJournalOfThePeriod)
{
    // Moves the seed's journal entries 7200 seconds back, which leaves three separate windows: the
    // last minute holds only the changes made below, the time between an hour and half an hour ago
    // holds nothing, and all before an hour ago is the seed.
    Sql("UPDATE erpjournal SET chtm = chtm - 7200"); // the seed lies two hours back
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Row order = *fixture.store->find(table::orders(), {"SO1"});
    // This one row is reused for each order below, so all of them carry status 15. The check
    // inside the read function relies on that.
    order.set("osta", 15);
    fixture.store->update(order); // SO1 updated
    order.set("orno", "SO4");
    fixture.store->insert(order); // SO4 inserted
    fixture.store->remove(table::orders(), {"SO2"}); // SO2 deleted
    order.set("orno", "SO5");
    fixture.store->insert(order);
    order.set("ityn", 1);
    fixture.store->update(order); // SO5 inserted, then updated
    order.set("orno", "SO6");
    fixture.store->insert(order);
    fixture.store->remove(table::orders(), {"SO6"}); // SO6 came and went

    const ComponentFactory factory(directory);
    auto manager = Initialized(QStringLiteral("ServiceOrders.ServiceOrdersManager"));
    // Runs one complete audit: a period, a range on the order number starting from empty, one
    // output field, then a walk over the changes. It returns entries such as "SO1=U", made of the
    // key and the kind of change.
    auto read = [&](qint64 from, qint64 to, const QString &high) {
        AuditPeriod period;
        period.setFrom(ErpDate::fromEpochSeconds(from));
        period.setTo(ErpDate::fromEpochSeconds(to));
        AuditParameter key;
        key.setFieldName(QStringLiteral("orno"));
        key.setFrom(QString());
        key.setTo(high);
        AuditCriteria criteria;
        criteria.setPeriod(period);
        criteria.addParameter(key);
        criteria.addoutputfield(QStringLiteral("osta"));
        AuditReader reader;
        reader.Initialize(*manager, *factory.createBusinessObject(QStringLiteral("ServiceOrders.ServiceOrders")),
                          criteria);
        QStringList seen;
        RecordStatus status;
        while (reader.hasMoreElements()) {
            const auto element = reader.nextElement();
            // The element tells what kind of change happened, while the object fetched through its
            // tuple shows the record as it is now. For a deleted record only the key is left to
            // read.
            const ErpObjectPtr current = reader.getCurrentObject(element->getTuple());
            // Anything neither deleted nor inserted counts as an update.
            const QString kind = status.isDeleted(*element) ? "D" : status.isInserted(*element) ? "I" : "U";
            seen << current->get(QStringLiteral("getServiceOrder")).toString() + u'=' + kind;
            if (status.isDeleted(*element))
                EXPECT_THROW(current->get(QStringLiteral("getOrderStatus")), ErpError)
                    << "only the key of a deleted record";
            else
                EXPECT_EQ(current->get(QStringLiteral("getOrderStatus")).toInt(), 15);
        }
        return seen;
    };
    // One entry for each record, in order of change, with its net effect: SO5 was inserted and
    // then updated and stays "I", SO6 was inserted and then removed and is "D".
    EXPECT_EQ(read(now - 60, now + 60, High(9)), (QStringList{"SO1=U", "SO4=I", "SO2=D", "SO5=I", "SO6=D"}));
    // An upper key of "SO3" shuts out SO4, SO5 and SO6 although they changed within the period, so
    // period and key range apply together.
    EXPECT_EQ(read(now - 60, now + 60, "SO3"), (QStringList{"SO1=U", "SO2=D"})) << "key range";
    EXPECT_TRUE(read(now - 3600, now - 1800, High(9)).isEmpty()) << "nothing changed in that hour";
    // The status check in the read function holds for the seed too, because it looks at current
    // values: SO1 has been raised to 15 and SO3 was seeded with 15.
    EXPECT_EQ(read(0, now - 3600, High(9)).size(), 3) << "the seed's three orders";

    // The manager and the business object handed to a reader must belong to the same entity.
    // Orders combined with skills are refused at Initialize, before any change is read.
    AuditReader unrelated;
    AuditCriteria criteria;
    EXPECT_THROW(
        unrelated.Initialize(*manager, *factory.createBusinessObject(QStringLiteral("Skills.Skills")), criteria),
        ErpError);
}

// Many changes of a table keyed by two columns, more than one query of the store reads: every
// element's current object is its own record, and a removed one answers its key only.
TEST_F(BusinessObjectsTest, AuditReaderAnswersManyChangesOfATwoColumnKey)
{
    Sql("UPDATE erpjournal SET chtm = chtm - 7200");
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A seeded assignment serves as the template, so columns not set in the loop keep valid
    // values.
    Row line = fixture.store->select(table::assignments()).at(0);
    constexpr int kLines = 250;
    for (int i = 1; i <= kLines; ++i) {
        // Odd numbers get an order with an apostrophe, even ones without: 1 gives "SO'1", 2 gives
        // "SO2", 4 gives "SO1". The quote would break a query that pasted keys into its text
        // unescaped. With so few different orders, only the line number tells the records apart,
        // so a lookup by the first column alone would return wrong ones.
        line.set("orno", i % 2 ? QStringLiteral("SO'%1").arg(i % 3) : QStringLiteral("SO%1").arg(i % 3));
        line.set("asln", 1000 + i).set("emno", QStringLiteral("E%1").arg(i));
        fixture.store->insert(line);
        // Removes every seventh line right after its insert: 35 of the 250.
        if (i % 7 == 0)
            fixture.store->remove(table::assignments(), line.keyValues());
    }

    const QString library = QStringLiteral("Kv7qVTXtssocServiceExecutionAssignments.ServiceExecutionAssignments");
    auto manager = Initialized(library + QStringLiteral("Manager"));
    AuditPeriod period;
    period.setFrom(ErpDate::fromEpochSeconds(now - 60));
    period.setTo(ErpDate::fromEpochSeconds(now + 60));
    // No key parameter is added, so the period alone decides which changes are read.
    AuditCriteria criteria;
    criteria.setPeriod(period);
    AuditReader reader;
    reader.Initialize(*manager, *ComponentFactory(directory).createBusinessObject(library), criteria);
    RecordStatus status;
    int seen = 0;
    while (reader.hasMoreElements()) {
        const auto element = reader.nextElement();
        const ErpObjectPtr current = reader.getCurrentObject(element->getTuple());
        // Recovers the loop number from the line number. That works for removed lines as well,
        // because the line number is part of the key; the engineer is not, and asking for it must
        // throw.
        const int i = current->get(QStringLiteral("getAssignmentLine")).toInt() - 1000;
        SCOPED_TRACE(i);
        ++seen;
        if (i % 7 == 0) {
            EXPECT_TRUE(status.isDeleted(*element));
            EXPECT_THROW(current->get(QStringLiteral("getServiceEngineer")), ErpError);
        } else {
            EXPECT_TRUE(status.isInserted(*element));
            EXPECT_EQ(current->get(QStringLiteral("getServiceEngineer")).toString(), QStringLiteral("E%1").arg(i));
        }
    }
    // The journal took 285 changes, 250 inserts and 35 removals, but an insert and removal of the
    // same line make one element.
    EXPECT_EQ(seen, kLines);
}

TEST_F(BusinessObjectsTest, CalendarLinesComeInBatchesContinuedByCallId)
{
    auto calendars = ComponentFactory(directory).createCalendarManager(QStringLiteral("Calendars.CalendarManager"));
    calendars->Initialize(kBus);
    // Repeats the call until the set is complete, and returns the number of calls with the start
    // dates collected. The first call passes id 0 and "N"; each later one must pass back the id
    // and flag of the batch before, or the service could not tell where to continue.
    auto fetch = [&](int batchSize, const QString &from) {
        QStringList days;
        qint32 callId = 0;
        QString complete = QStringLiteral("N");
        int calls = 0;
        for (;;) {
            auto batch = calendars->ListUTCActualCalendarForVTX(
                QStringLiteral("CAL1"), QStringLiteral("CAL1"), QString(), QStringLiteral("ZZZZZZ"), from,
                QStringLiteral("2038-01-01"), 0, 2400, batchSize, callId, complete);
            ++calls;
            const CalendarLines &lines = batch->getUTCActualCalendarForVTXWrapper();
            for (qint16 i = 0; i < lines.sizeActualCalendar(); ++i)
                days << lines.getActualCalendarAt(i)->get(QStringLiteral("getStartDate")).toString();
            // Checked only after the lines have been taken, since the batch marked "Y" can still
            // carry some.
            if (batch->getSetComplete() == QLatin1String("Y"))
                break;
            callId = batch->getCallId();
            complete = batch->getSetComplete();
        }
        return std::pair{calls, days};
    };
    const auto [allCalls, all] = fetch(750, QStringLiteral("2000-01-01"));
    EXPECT_EQ(allCalls, 1);
    ASSERT_GE(all.size(), 5);
    const auto [smallCalls, small] = fetch(2, QStringLiteral("2000-01-01"));
    EXPECT_EQ(small, all);
    // With an odd count the last batch is short and ends the set: 5 lines take 3 calls. With an
    // even count the last full batch does not yet say so, and one more empty batch follows: 6
    // lines take 4 calls.
    EXPECT_EQ(smallCalls, (all.size() + 1) / 2 + (all.size() % 2 == 0 ? 1 : 0));
    const auto [lateCalls, late] = fetch(750, QStringLiteral("2030-01-10"));
    // Exactly three of the seeded lines start before 10 January 2030.
    EXPECT_EQ(late.size(), all.size() - 3) << "from-date filters";

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto changed =
        calendars->ListChangedCalendarCodes(QStringLiteral("A"), QStringLiteral("Z"),
                                            ErpDate::fromEpochSeconds(now - 60), ErpDate::fromEpochSeconds(now + 60));
    // SetUp seeded the calendar moments ago and this test does not shift the journal, so CAL1
    // counts as changed within the last minute. A code range starting at "D" then leaves it out.
    EXPECT_EQ(Keys(*changed, QStringLiteral("getCalendarCode")), QStringList{"CAL1"});
    changed =
        calendars->ListChangedCalendarCodes(QStringLiteral("D"), QStringLiteral("Z"),
                                            ErpDate::fromEpochSeconds(now - 60), ErpDate::fromEpochSeconds(now + 60));
    EXPECT_FALSE(changed->hasMoreElements());
}

// Years count from 1900 and months from 0, so March 2024 reads as 124 and 2. The offset is UTC
// minus local time in minutes, hence -60 for a zone one hour ahead.
TEST(ErpDateTest, PartsCountFromNineteenHundredAndCarryOver)
{
    ErpDate date = ErpDate::fromLocal(QDateTime(QDate(2024, 3, 5), QTime(23, 50, 10)));
    EXPECT_EQ(date.getYear(), 124);
    EXPECT_EQ(date.getMonth(), 2);
    EXPECT_EQ(date.getDate(), 5);
    EXPECT_EQ(date.getTimezoneOffset(), -60) << "Amsterdam in winter";
    // 50 + 15 gives minute 65, which carries into the hour and, from 23:50, into the next day.
    date.setMinutes(date.getMinutes() + 15);
    EXPECT_EQ(date.toLocal(), QDateTime(QDate(2024, 3, 6), QTime(0, 5, 10)));
    // Month 12 is one past December, so 6 March 2024 becomes 6 January 2025. The day is 6 because
    // the step before moved it on.
    date.setmonth(12);
    EXPECT_EQ(date.toLocal().date(), QDate(2025, 1, 6));
    const ErpDate none = ErpDate::none();
    EXPECT_EQ(none.getYear(), 0);
    EXPECT_EQ(none.getMonth(), 0);
}

TEST_F(BusinessObjectsTest, DirectoryServiceAnswersTheCompanyOfAComponent)
{
    EXPECT_EQ(CompanyNumberOf(kBus, directory), erptest::kCompany);
    // Blanks around the name are ignored, but an unknown name or a missing directory file is an
    // error and never a default company.
    EXPECT_EQ(CompanyNumberOf(QStringLiteral("  ") + kBus + QStringLiteral(" "), directory), erptest::kCompany);
    EXPECT_THROW(CompanyNumberOf(QStringLiteral("cn=nobody"), directory), ErpError);
    EXPECT_THROW(CompanyNumberOf(kBus, directory + QStringLiteral(".none")), ErpError);
    const BusComponent component = DirectoryServiceProvider(directory).getDirectoryService().retrieveBusComponent(kBus);
    // The component itself is found; only the attribute is unknown, and that too must throw rather
    // than give an empty value.
    EXPECT_THROW(component.getAttributeValue(QStringLiteral("colour")), ErpError);
    // 70000 does not fit in 16 bits. Cutting it down would give 4464, another company's number, so
    // the lookup must refuse it.
    Sql("UPDATE erpparameters SET comp = 70000");
    EXPECT_THROW(CompanyNumberOf(kBus, directory), ErpError) << "not a 16-bit company";
}

} // namespace

// The console's headless parts: the schedule monitor over simulated days, day codes
// and recurrence texts, the console's registry values, and its database work on both
// engines.

#include "syncserver/consoledatabase.h"
#include "syncserver/consolesettings.h"
#include "syncserver/consoletables.h"
#include "syncserver/schedulemonitor.h"
#include "syncserver/syncschedule.h"

#include "tests/fixtures/db/testdatabase.h"

#include "platform/odbc/recordset.h"
#include "platform/settings/registrykey.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace syncserver;

namespace {

// ---------------------------------------------------------------------------
// Schedule monitor

// A stretch of ticks, one a minute, on one day.
struct TickSpan
{
    // The day of all ticks in the span. Simulate builds both ends from it, so a span cannot run
    // past midnight; a case that needs two days lists two spans.
    QDate day;
    QTime from;
    // Inclusive: a span from 08:00 to 08:04 gives five ticks. Ticks step 60 seconds from the
    // start, so a span that begins at 07:59:30 keeps all its ticks on the half minute.
    QTime to;
};

// One row of the table in SimulatedDays: the schedule given to table 12, the stretches of ticks
// run through it and the copies that must come out. The cases fill it by position, so moving a
// field here means moving it in each case.
struct MonitorCase
{
    const char *name;
    bool autoSynchronize;
    // Either one of the DayCode choices or a negative sum of day bits, such as -42 for Monday,
    // Wednesday and Friday.
    std::int16_t dayCode;
    QTime first;
    QTime last;
    // Counted in ticks by the monitor, which equals minutes here because the simulation ticks once
    // a minute. Zero means that nothing happens between the first and the last sync.
    std::int32_t repeatMinutes;
    // Run in order through one monitor. The time between two spans passes without a tick, so
    // counters and armed syncs carry over from one span to the next.
    std::vector<TickSpan> spans;
    // Every copy started, as "ddd hh:mm:ss M" with M = F (full table) or C (changed data).
    QStringList expected;
};

// The other days are counted from this one, and the expected texts start with the day's name, so a
// new date here has to be a Monday too.
const QDate kMonday(2026, 3, 2);
const QDate kTuesday = kMonday.addDays(1);
const QDate kWednesday = kMonday.addDays(2);
const QDate kSaturday = kMonday.addDays(5);

// Service orders (table 12) with the case's schedule: first sync full, repeats
// changed data, last sync full, so that each kind of sync shows in the result.
TableList TablesOf(const MonitorCase &c)
{
    TableList tables;
    TableEntry &orders = tables[12];
    orders.autoSynchronize = c.autoSynchronize;
    // The code stands both in the entry and in its schedule, as it does when a table's settings
    // name a schedule that exists.
    orders.scheduleCode = QStringLiteral("DAY");
    orders.schedule.code = orders.scheduleCode;
    orders.schedule.recurrenceType = c.dayCode;
    orders.schedule.startTime = c.first;
    // False is a full-table copy and true a copy of changed data. With the repeats set the other
    // way round, an F in the result can come only from a first or last sync and a C only from a
    // repeat.
    orders.schedule.startMethod = false;
    orders.schedule.repeatMinutes = c.repeatMinutes;
    orders.schedule.repeatMethod = true;
    orders.schedule.endTime = c.last;
    orders.schedule.endMethod = false;
    // Every other table is marked for copying but has no schedule: never due.
    for (int id = dbschema::kFirstTableId; id <= dbschema::kLastTableId; ++id) {
        // These tables keep the schedule a fresh entry has. The callback in Simulate fails the
        // test if one of them is started after all.
        if (id != 12)
            tables[id].autoSynchronize = true;
    }
    return tables;
}

// Runs the case's ticks through one monitor and returns the copies it starts, in order, in the
// format of the expected field. No timer or real clock takes part: each tick's time is passed in.
QStringList Simulate(const MonitorCase &c)
{
    const TableList tables = TablesOf(c);
    ScheduleMonitor monitor;
    // Starts each case with the first sync armed, the last one not armed and the repeat counter at
    // zero, the state that StateFollowsTheSyncs checks after a reset.
    monitor.ResetScheduleMonitor();
    QStringList started;
    for (const TickSpan &span : c.spans) {
        // The end is compared as a date and time, not as a time of day. A tick that steps past
        // 23:59 lands on the next day and so ends the loop, where a bare QTime would wrap to 00:00
        // and run on.
        for (QDateTime tick(span.day, span.from); tick <= QDateTime(span.day, span.to); tick = tick.addSecs(60)) {
            monitor.Tick(tick, tables, [&](int tableId, std::int16_t method) {
                EXPECT_EQ(tableId, 12);
                // The C locale keeps the day names English on any machine. Method 2 is a copy of
                // changed data; any other value is written as F.
                started << QLocale::c().toString(tick, QStringLiteral("ddd HH:mm:ss ")) + (method == 2 ? 'C' : 'F');
            });
        }
    }
    return started;
}

// Most cases place the first sync at 08:00. A first sync needs a tick between the first and the
// last time, it arms the last sync, and repeats are counted in ticks from the latest copy. In the
// first case 10:00 is both 30 ticks after 09:30 and the last time, and it gives one copy, the last
// sync. In the final case Monday ends ten ticks after the 08:30 repeat, so the twentieth tick on
// Tuesday, at 08:09, brings the next one.
TEST(ScheduleMonitor, SimulatedDays)
{
    const QTime h8(8, 0), h10(10, 0);
    const std::vector<MonitorCase> cases{
        {"first, repeats every 30 ticks, last ends them",
         true,
         DayCode::kEveryday,
         h8,
         h10,
         30,
         {{kMonday, QTime(7, 0), QTime(23, 59)}},
         {"Mon 08:00:00 F", "Mon 08:30:00 C", "Mon 09:00:00 C", "Mon 09:30:00 C", "Mon 10:00:00 F"}},
        {"a one-minute repeat copies at every tick",
         true,
         DayCode::kEveryday,
         h8,
         QTime(8, 4),
         1,
         {{kMonday, QTime(7, 58), QTime(8, 10)}},
         {"Mon 08:00:00 F", "Mon 08:01:00 C", "Mon 08:02:00 C", "Mon 08:03:00 C", "Mon 08:04:00 F"}},
        {"two hours repeat every 120 ticks",
         true,
         DayCode::kEveryday,
         h8,
         QTime(14, 0),
         120,
         {{kMonday, QTime(0, 0), QTime(23, 59)}},
         {"Mon 08:00:00 F", "Mon 10:00:00 C", "Mon 12:00:00 C", "Mon 14:00:00 F"}},
        {"ticks between whole minutes start at the first tick at or after",
         true,
         DayCode::kEveryday,
         h8,
         QTime(8, 2),
         0,
         {{kMonday, QTime(7, 59, 30), QTime(8, 5, 30)}},
         {"Mon 08:00:30 F", "Mon 08:02:30 F"}},
        {"no repeat without a period",
         true,
         DayCode::kEveryday,
         h8,
         h10,
         0,
         {{kMonday, QTime(7, 0), QTime(11, 0)}},
         {"Mon 08:00:00 F", "Mon 10:00:00 F"}},
        {"the next day starts with a first sync again",
         true,
         DayCode::kEveryday,
         h8,
         QTime(8, 1),
         0,
         {{kMonday, QTime(7, 0), QTime(9, 0)}, {kTuesday, QTime(7, 0), QTime(9, 0)}},
         {"Mon 08:00:00 F", "Mon 08:01:00 F", "Tue 08:00:00 F", "Tue 08:01:00 F"}},
        {"first and last at one instant: the first only on that tick, the last at the next",
         true,
         DayCode::kEveryday,
         h8,
         h8,
         0,
         {{kMonday, QTime(7, 0), QTime(9, 0)}},
         {"Mon 08:00:00 F", "Mon 08:01:00 F"}},
        {"a single instant that no tick meets starts nothing",
         true,
         DayCode::kEveryday,
         h8,
         h8,
         0,
         {{kMonday, QTime(7, 0, 30), QTime(9, 0, 30)}},
         {}},
        {"a console started after the window starts nothing that day",
         true,
         DayCode::kEveryday,
         h8,
         h10,
         30,
         {{kMonday, QTime(10, 1), QTime(23, 59)}},
         {}},
        {"weekdays: nothing on Saturday",
         true,
         DayCode::kWeekdays,
         h8,
         h10,
         0,
         {{kSaturday, QTime(0, 0), QTime(23, 59)}},
         {}},
        {"weekdays: Monday copies",
         true,
         DayCode::kWeekdays,
         h8,
         h10,
         0,
         {{kMonday, QTime(7, 0), QTime(11, 0)}},
         {"Mon 08:00:00 F", "Mon 10:00:00 F"}},
        {"Monday, Wednesday, Friday: nothing on Tuesday",
         true,
         -42,
         h8,
         h10,
         0,
         {{kTuesday, QTime(0, 0), QTime(23, 59)}},
         {}},
        {"Monday, Wednesday, Friday: Wednesday copies",
         true,
         -42,
         h8,
         h10,
         0,
         {{kWednesday, QTime(7, 0), QTime(11, 0)}},
         {"Wed 08:00:00 F", "Wed 10:00:00 F"}},
        {"no day at all", true, DayCode::kNoDay, h8, h10, 30, {{kMonday, QTime(0, 0), QTime(23, 59)}}, {}},
        {"the automatic-copy flag off starts nothing",
         false,
         DayCode::kEveryday,
         h8,
         h10,
         30,
         {{kMonday, QTime(0, 0), QTime(23, 59)}},
         {}},
        {"a last sync still armed at the day's end repeats into the next day until the last sync",
         true,
         DayCode::kEveryday,
         h8,
         h10,
         30,
         {{kMonday, QTime(7, 0), QTime(8, 40)}, {kTuesday, QTime(7, 50), QTime(10, 30)}},
         {"Mon 08:00:00 F", "Mon 08:30:00 C", "Tue 08:09:00 C", "Tue 08:39:00 C", "Tue 09:09:00 C", "Tue 09:39:00 C",
          "Tue 10:00:00 F"}},
    };
    // The case's name is printed on a failure, since all cases share this one expectation.
    for (const MonitorCase &c : cases)
        EXPECT_EQ(Simulate(c), c.expected) << c.name;
}

// Looks at the state behind the copies. At 08:00 the first sync disarms itself, arms the last one
// and leaves the counter at 1; the tick at 08:01 raises it to 2. With a repeat of 10 the next copy
// would thus come at 08:10.
TEST(ScheduleMonitor, StateFollowsTheSyncs)
{
    TableList tables;
    tables[3].autoSynchronize = true;
    tables[3].schedule.recurrenceType = DayCode::kEveryday;
    tables[3].schedule.startTime = QTime(8, 0);
    tables[3].schedule.endTime = QTime(9, 0);
    tables[3].schedule.repeatMinutes = 10;
    ScheduleMonitor monitor;
    // The copies themselves do not matter here, but Tick needs something to call when one is due.
    const auto ignore = [](int, std::int16_t) {};
    monitor.Tick(QDateTime(kMonday, QTime(8, 0)), tables, ignore);
    EXPECT_FALSE(monitor.State(3).firstSyncArmed);
    EXPECT_TRUE(monitor.State(3).lastSyncArmed);
    EXPECT_EQ(monitor.State(3).repeatCounter, 1);
    monitor.Tick(QDateTime(kMonday, QTime(8, 1)), tables, ignore);
    EXPECT_EQ(monitor.State(3).repeatCounter, 2);
    // The reset comes in the middle of the window, with the last sync armed and the counter at 2,
    // so all three values have to change back.
    monitor.ResetScheduleMonitor();
    EXPECT_TRUE(monitor.State(3).firstSyncArmed);
    EXPECT_FALSE(monitor.State(3).lastSyncArmed);
    EXPECT_EQ(monitor.State(3).repeatCounter, 0);
}

// ---------------------------------------------------------------------------
// Day codes and texts

TEST(ScheduleDays, RecurrenceTexts)
{
    // Positive 1 and 5 are fixed choices, while a custom code is a sum of day bits with a minus
    // sign: Sunday 1, Monday 2, Tuesday 4 and so on up to Saturday 64. The sign matters for small
    // numbers: 1 is every day, -1 is Sunday alone. -65 is 64 + 1, Saturday and Sunday, and the
    // text lists Sunday last although it has the lowest bit.
    const std::vector<std::pair<std::int16_t, QString>> cases{
        {1, "Recurs Everyday"},
        {5, "Recurs on Weekday"},
        {0, "No Recurrence"},
        {-42, "Recurs on Monday, Wednesday, Friday"},
        {-127, "Recurs on Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday"},
        {-1, "Recurs on Sunday"},
        {-65, "Recurs on Saturday, Sunday"},
        {42, "Recurs on Monday, Wednesday, Friday"}, // the absolute value counts
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(GetRecurrenceText(code), text) << code;
}

TEST(ScheduleDays, CustomCodesAndScheduleDays)
{
    // The flags run from Monday to Sunday. Monday, Wednesday and Friday give 2 + 8 + 32 = 42,
    // stored as -42.
    EXPECT_EQ(CustomDayCode({true, false, true, false, true, false, false}), -42);
    EXPECT_EQ(CustomDayCode({true, true, true, true, true, true, true}), -127);
    // No day chosen gives 0, the same code that reads as "No Recurrence", so an empty choice needs
    // no special value.
    EXPECT_EQ(CustomDayCode({}), 0);
    EXPECT_EQ(DaysOfCode(-42), (WeekDays{true, false, true, false, true, false, false}));
    // Bit 64 is Saturday, the sixth flag. Sunday holds bit 1 but comes seventh, so the bit order
    // and the flag order differ.
    EXPECT_EQ(DaysOfCode(-64), (WeekDays{false, false, false, false, false, true, false}));

    struct DayCase
    {
        std::int16_t code;
        Qt::DayOfWeek day;
        bool scheduled;
    };
    // Covers the fixed choices at the weekend's edge (5 takes Friday but neither Saturday nor
    // Sunday) and the custom codes on both a chosen and an unchosen day.
    const std::vector<DayCase> cases{
        {1, Qt::Sunday, true},     {5, Qt::Friday, true},      {5, Qt::Saturday, false}, {5, Qt::Sunday, false},
        {-42, Qt::Tuesday, false}, {-42, Qt::Wednesday, true}, {-1, Qt::Sunday, true},   {-1, Qt::Monday, false},
        {0, Qt::Monday, false},    {-64, Qt::Saturday, true},
    };
    for (const DayCase &c : cases)
        EXPECT_EQ(IsScheduleDay(c.code, c.day), c.scheduled) << c.code << " on day " << c.day;
}

TEST(ScheduleDays, MethodsUnitsAndTimes)
{
    EXPECT_EQ(MethodText(1), "Changed Data");
    // A code that is not in use, such as 7, still gets a text: it reads as a full-table copy.
    EXPECT_EQ(MethodText(7), "Full Table");
    EXPECT_EQ(MethodCode("Changed Data"), 1);
    // The match is exact. Text in another letter case is not recognised and falls back to 0, the
    // full table.
    EXPECT_EQ(MethodCode("changed data"), 0);
    EXPECT_EQ(UnitText(2), "Hours");
    EXPECT_EQ(UnitText(0), "Minutes");
    EXPECT_EQ(UnitCode("Hours"), 2);
    // An empty unit falls back to minutes, just as UnitText(0) does in the other direction.
    EXPECT_EQ(UnitCode(""), 1);
    // The interval comes first and the unit second: 2 with unit 2 (hours) is 120 minutes. The
    // unknown unit 3 in the next line counts as minutes, so 2 stays 2.
    EXPECT_EQ(RepeatMinutes(2, 2), 120);
    EXPECT_EQ(RepeatMinutes(2, 3), 2);
    EXPECT_EQ(ScheduleTimeText(QTime(8, 5)), "08:05 AM");
    EXPECT_EQ(ScheduleTimeText(QTime(18, 30)), "06:30 PM");

    // A date in front and fractions of a second are accepted and dropped. Text that is not a time
    // gives an invalid QTime, which compares equal to the QTime() expected here.
    const std::vector<std::pair<QString, QTime>> times{
        {"08:30:15", QTime(8, 30, 15)},
        {"08:30", QTime(8, 30)},
        {"1899-12-30 17:45:00", QTime(17, 45)},
        {"06:30 PM", QTime(18, 30)},
        {"08:30:15.000", QTime(8, 30, 15)},
        {"25:00", QTime()},
        {"noon", QTime()},
    };
    for (const auto &[text, time] : times)
        EXPECT_EQ(ParseTimeOfDay(text), time) << text.toStdString();
}

// ---------------------------------------------------------------------------
// The console's tree, grid texts and filter options

TEST(ConsoleTables, NodeKeysGroupsAndTexts)
{
    EXPECT_EQ(TableNodeKey(1), "C11");
    // Keys cannot be computed from a table's place in its group: group C4 holds table 16 alone,
    // yet the key of that table ends in 2.
    EXPECT_EQ(TableNodeKey(16), "C42");
    EXPECT_EQ(TableNodeKey(19), "C54");
    // Ids beyond the last table, 19, get an empty key, not the key of some other node.
    EXPECT_EQ(TableNodeKey(20), "");
    EXPECT_EQ(TableIdFromNodeKey("C33"), 14);
    // A group's key is not a table's key. 0 stands for "no table", which works because table ids
    // start at 1.
    EXPECT_EQ(TableIdFromNodeKey("C3"), 0);
    EXPECT_EQ(TableIdFromNodeKey("PARENT"), 0);
    EXPECT_EQ(GroupFromNodeKey("C4")->lower, 16);
    EXPECT_EQ(GroupFromNodeKey("C4")->upper, 16);
    EXPECT_EQ(GroupFromNodeKey("PARENT")->upper, 19);
    // The reverse also holds: a table's key names no group, so the caller gets an empty result and
    // can tell the two kinds of node apart.
    EXPECT_FALSE(GroupFromNodeKey("C11"));
    EXPECT_EQ(QLatin1String(GroupOfTable(18).key), "C5");

    EXPECT_EQ(CopyStatusText(99), "------");
    EXPECT_EQ(CopyStatusText(1), "Started");
    EXPECT_EQ(CopyStatusText(2), "Completed");
    EXPECT_EQ(CopyStatusText(3), "Failed");
    // Codes outside 1 to 3 show the dashes, the same text as 99, so an unexpected status never
    // borrows another one's text.
    EXPECT_EQ(CopyStatusText(4), "------");
    EXPECT_EQ(LastCopyText(QDateTime()), "No Update Yet");
    // Midnight on 1899-12-30 is the zero of OLE dates. A stored zero date therefore counts as
    // "never copied", like an invalid QDateTime.
    EXPECT_EQ(LastCopyText(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), "No Update Yet");
    EXPECT_NE(LastCopyText(QDateTime(QDate(2026, 3, 2), QTime(9, 0))), "No Update Yet");

    // A list that has not been filled from the database already knows the code and description of
    // its tables; only the settings are at their defaults.
    const TableList tables;
    EXPECT_EQ(tables[12].code, "tssoc200");
    EXPECT_EQ(tables[12].description, "Service Orders");
    EXPECT_FALSE(tables[12].autoSynchronize);
}

TEST(ConsoleTables, FilterFlagsMapToTheThreeOptions)
{
    // 127 has all seven bits set. 95 is 127 - 32 and 79 is 127 - 32 - 16, so options 1 and 2 leave
    // out one and two statuses.
    EXPECT_EQ(FilterOptionOf(127), 0);
    EXPECT_EQ(FilterOptionOf(95), 1);
    EXPECT_EQ(FilterOptionOf(79), 2);
    EXPECT_FALSE(FilterOptionOf(0));
    // 63 lacks only bit 64, which none of the options does, so there is no option to show for it.
    EXPECT_FALSE(FilterOptionOf(63));
    EXPECT_EQ(FilterFlagOf(0), 127);
    EXPECT_EQ(FilterFlagOf(2), 79);
    // No option is written as 0. A flag such as 63 therefore does not survive being read into an
    // option and written back: it becomes 0.
    EXPECT_EQ(FilterFlagOf(std::nullopt), 0);
}

// ---------------------------------------------------------------------------
// Registry values of the console

TEST(ConsoleSettings, ScreenParts)
{
    // Missing, unreadable and negative parts all become 0. 40000 is refused because a signed
    // 16-bit number ends at 32767.
    const std::vector<std::pair<QString, WindowPlacement>> cases{
        {" 300, 450, 7710, 10635", {300, 450, 7710, 10635}},
        {"-60,-60, 9000, 12000", {0, 0, 9000, 12000}},
        {" 10, 20", {10, 20, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"x, 5, 40000, 7.5", {0, 5, 0, 0}}, // not numbers, or beyond 16 bits
        {"  15,  15,  0,  0", {15, 15, 0, 0}},
    };
    for (const auto &[text, placement] : cases)
        EXPECT_EQ(ParseScreen(text), placement) << text.toStdString();
    // A space takes the place of the sign in front of a number that is not negative; a minus sign
    // needs none.
    EXPECT_EQ(ScreenText({300, 0, 7710, 10635}), " 300, 0, 7710, 10635");
    // Writing keeps negative positions although ParseScreen turns them into 0, so such a placement
    // comes back moved to the edge of the screen.
    EXPECT_EQ(ScreenText({-60, -15, 9000, 12000}), "-60,-15, 9000, 12000");
}

TEST(ConsoleSettings, GridColsAndPaneRatio)
{
    // Each share must lie between 1 and 99; anything else, or a missing part, becomes 20. In the
    // first case 0 and 150 fall out, 10 and 30 stay and the absent fifth is filled in. The shares
    // need not add up to 100.
    const std::vector<std::pair<QString, GridColumnShares>> cases{
        {" 10, 0, 150, 30", {10, 20, 20, 30, 20}},
        {" 5, 30, 20, 25, 20", {5, 30, 20, 25, 20}},
        {"", {20, 20, 20, 20, 20}},
        {"99,1,100,-5,abc", {99, 1, 20, 20, 20}},
    };
    for (const auto &[text, shares] : cases)
        EXPECT_EQ(ParseGridCols(text), shares) << text.toStdString();
    EXPECT_EQ(GridColsText({10, 20, 20, 30, 20}), " 10, 20, 20, 30, 20");

    // The registry holds whole percents. 5 to 95 are taken, both ends included, and everything
    // outside, as well as a missing value, gives 0.4.
    const std::vector<std::pair<std::optional<int>, double>> ratios{
        {4, 0.4}, {5, 0.05}, {95, 0.95}, {96, 0.4}, {std::nullopt, 0.4}, {55, 0.55}, {-3, 0.4},
    };
    // The -999 serves only to print the missing value in a failure message.
    for (const auto &[value, ratio] : ratios)
        EXPECT_DOUBLE_EQ(PaneRatioFromValue(value), ratio) << value.value_or(-999);
}

TEST(ConsoleSettings, ReadWithDefaultsAndSaveBack)
{
    QTemporaryDir dir;
    const QString hive = dir.filePath(QStringLiteral("registry.ini"));
    // Both keys live in one file in the temporary directory, so the test starts with no values at
    // all and touches no real settings.
    settings::RegistryKey ui(QStringLiteral("SOFTWARE\\Velm\\Velm Tarvex\\Server\\2.1\\UI"), hive);
    settings::RegistryKey logon(QStringLiteral("SOFTWARE\\Velm\\Velm Tarvex\\Server\\2.1\\Logon"), hive);

    const ConsoleUiSettings first = ReadConsoleUiSettings(ui, logon);
    EXPECT_FALSE(first.screen);
    EXPECT_FALSE(first.autoSync);
    EXPECT_FALSE(first.serialSync);
    EXPECT_EQ(first.gridColumns, (GridColumnShares{20, 20, 20, 20, 20}));
    EXPECT_DOUBLE_EQ(first.paneRatio, 0.4);
    EXPECT_FALSE(first.savePassword);
    EXPECT_FALSE(first.autoLogin);

    logon.writeInt(QStringLiteral("Save Pass"), 1);
    ui.writeString(QStringLiteral("Timer"), QStringLiteral("yes")); // not a number: off
    ConsoleUiSettings values = ReadConsoleUiSettings(ui, logon);
    EXPECT_TRUE(values.savePassword);
    EXPECT_FALSE(values.autoSync);

    values.screen = WindowPlacement{150, 300, 7710, 10635};
    values.currentTable = 12;
    values.autoSync = true;
    values.serialSync = true;
    values.gridColumns = {10, 30, 20, 20, 20};
    // Stored as a rounded whole percent: 0.255 becomes 26. The value read back is therefore 0.26
    // and not the number that was saved.
    values.paneRatio = 0.255;
    values.autoLogin = true;
    SaveConsoleUiSettings(ui, logon, values);

    EXPECT_EQ(ui.readString(QStringLiteral("Screen")), " 150, 300, 7710, 10635");
    EXPECT_EQ(ui.readInt(QStringLiteral("Current Table")), 12);
    EXPECT_EQ(ui.readInt(QStringLiteral("Pane Ratio")), 26);
    EXPECT_EQ(logon.readInt(QStringLiteral("Auto Start")), 1);
    const ConsoleUiSettings again = ReadConsoleUiSettings(ui, logon);
    EXPECT_EQ(again.screen, values.screen);
    EXPECT_TRUE(again.autoSync);
    EXPECT_TRUE(again.serialSync);
    EXPECT_EQ(again.gridColumns, values.gridColumns);
    EXPECT_DOUBLE_EQ(again.paneRatio, 0.26);
    EXPECT_TRUE(again.autoLogin);

    values.screen.reset(); // minimised: the placement stays as it was
    values.autoLogin = false;
    SaveConsoleUiSettings(ui, logon, values);
    EXPECT_EQ(ui.readString(QStringLiteral("Screen")), " 150, 300, 7710, 10635");
    EXPECT_EQ(logon.readInt(QStringLiteral("Auto Start")), 0);
}

// ---------------------------------------------------------------------------
// Database work of the console, on both engines

class ConsoleDatabase : public vtxtest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The base class can leave db empty; without this return the next line would use a null
        // pointer.
        if (!db)
            return;
        db->loadPlanningScript();
    }

    void Execute(const QString &sql) { connection().execute(sql, odbc::Dialect::Native); }

    // Meant for SELECT COUNT(*), which gives one row even when nothing matches; that is why the
    // result of next() is not looked at. Columns are numbered from 1.
    qint32 Count(const QString &sql)
    {
        odbc::Recordset rows = connection().query(sql, odbc::Dialect::Native);
        rows.next();
        return rows.integer(1).value;
    }
};

TEST_P(ConsoleDatabase, TheTableListJoinsSchedulesAndSkipsUnknownRows)
{
    // Every two hours (rint 2, rinu 2) on Monday, Wednesday and Friday. smet and emet 1 mean
    // changed data and rmet 0 the full table.
    Execute("INSERT INTO tssyncschedule (csch, dsca, rtyp, sttm, smet, rint, rinu, rmet, entm, emet) "
            "VALUES ('DAY', 'Office hours', -42, '08:00:00', 1, 2, 2, 0, '18:30:00', 1)");
    Execute("INSERT INTO tstables (tablename, reqd, lutm, filterflag, csch, in_use) "
            "VALUES ('tssoc200', 1, '2026-03-02 09:15:00', 95, 'DAY', 1)");
    Execute("INSERT INTO tstables (tablename, reqd, lutm, filterflag, csch, in_use) "
            "VALUES ('tsmdm000', 0, NULL, NULL, 'GONE', 0)");
    Execute("INSERT INTO tstables (tablename, reqd, lutm, filterflag, csch, in_use) "
            "VALUES ('TSSOC210', 1, NULL, 127, NULL, 0)"); // letter case differs: not a table of the console

    TableList tables;
    // A stale schedule is put in first. The row for this table names the missing schedule GONE, so
    // the checks below show that filling the list clears old values instead of leaving them.
    tables[1].schedule.code = QStringLiteral("OLD");
    tables[1].scheduleCode = QStringLiteral("OLD");
    TableSettingsStore store(connection());
    // The result lists the names of rows that belong to no table. They are reported, not treated
    // as an error, and the other rows are still read.
    EXPECT_EQ(store.FillTableList(tables), QStringList{"TSSOC210"});

    const TableEntry &orders = tables[12];
    EXPECT_TRUE(orders.autoSynchronize);
    EXPECT_EQ(orders.filterFlag, 95);
    EXPECT_EQ(orders.lastCopyTime, QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
    EXPECT_EQ(orders.scheduleCode, "DAY");
    EXPECT_EQ(orders.schedule.description, "Office hours");
    EXPECT_EQ(orders.schedule.recurrenceType, -42);
    EXPECT_EQ(orders.schedule.startTime, QTime(8, 0));
    EXPECT_TRUE(orders.schedule.startMethod);
    EXPECT_EQ(orders.schedule.repeatInterval, 2);
    EXPECT_EQ(orders.schedule.repeatMinutes, 120);
    EXPECT_FALSE(orders.schedule.repeatMethod);
    EXPECT_EQ(orders.schedule.endTime, QTime(18, 30));
    EXPECT_TRUE(orders.schedule.endMethod);

    // A schedule code without a schedule reads as no schedule.
    EXPECT_EQ(tables[1].scheduleCode, "");
    EXPECT_EQ(tables[1].schedule, ScheduleRecord{});
    EXPECT_FALSE(tables[1].lastCopyTime.isValid());
    // Tables without a row keep what they held.
    EXPECT_FALSE(tables[15].autoSynchronize);

    store.ResetTablesInUse();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE in_use <> 0"), 0);
}

TEST_P(ConsoleDatabase, SavingSettingsUpdatesOrAddsTheRow)
{
    TableSettingsStore store(connection());
    TableList tables;
    TableEntry &activities = tables[15];
    activities.autoSynchronize = true;
    // The quote has to reach the database as part of the code; the count below writes it doubled,
    // as an SQL literal needs.
    activities.scheduleCode = QStringLiteral("O'NE");
    activities.filterFlag = 79;
    store.SaveTableSettings(activities);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tssoc210' AND reqd = 1 AND in_use = 0 "
                    "AND filterflag = 79 AND csch = 'O''NE'"),
              1);

    TableList reread;
    store.FillTableList(reread);
    EXPECT_EQ(LastCopyText(reread[15].lastCopyTime), "No Update Yet") << "a new row was never copied";

    activities.autoSynchronize = false;
    activities.scheduleCode.clear();
    store.SaveTableSettings(activities);
    // The second save of the same table changes its row. A second insert would make this 2.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tssoc210' AND reqd = 0"), 1);
}

TEST_P(ConsoleDatabase, SchedulesAreInsertedReadAndUpdatedByBoundCode)
{
    ScheduleStore schedules(connection());
    // The seconds of the time are dropped: 14:35:50 is read back below as 14:35.
    EXPECT_TRUE(schedules.InsertSchedule(QStringLiteral("A'B"), QStringLiteral("Quoted"), QTime(14, 35, 50)));
    // A code that exists already is refused with false, and the stored description stays "Quoted",
    // as the read below shows.
    EXPECT_FALSE(schedules.InsertSchedule(QStringLiteral("A'B"), QStringLiteral("Again"), QTime(9, 0)));
    EXPECT_TRUE(schedules.InsertSchedule(QStringLiteral("NIGHT"), QStringLiteral("Nights"), QTime(23, 0)));
    EXPECT_EQ(schedules.ScheduleCodes(), (QStringList{"A'B", "NIGHT"}));

    std::optional<ScheduleRecord> fresh = schedules.ReadSchedule(QStringLiteral("A'B"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->description, "Quoted");
    EXPECT_EQ(fresh->recurrenceType, DayCode::kEveryday);
    EXPECT_EQ(fresh->startTime, QTime(14, 35));
    // A new schedule gets the one given time as both its first and its last sync, with no repeats
    // and full-table copies throughout, until it is edited.
    EXPECT_EQ(fresh->endTime, QTime(14, 35));
    EXPECT_EQ(fresh->intervalUnit, ScheduleCodes::kMinutes);
    EXPECT_EQ(fresh->repeatInterval, 0);
    EXPECT_FALSE(fresh->startMethod || fresh->repeatMethod || fresh->endMethod);

    ScheduleRecord changed = *fresh;
    // The spaces around the description are trimmed on saving; "Weekly" comes back.
    changed.description = QStringLiteral("  Weekly  ");
    changed.recurrenceType = -42;
    changed.startTime = QTime(6, 15);
    changed.endTime = QTime(20, 45);
    changed.startMethod = true;
    changed.repeatInterval = 3;
    changed.intervalUnit = ScheduleCodes::kHours;
    changed.repeatMethod = true;
    EXPECT_TRUE(schedules.UpdateSchedule(changed));
    const std::optional<ScheduleRecord> stored = schedules.ReadSchedule(QStringLiteral("A'B"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->description, "Weekly");
    EXPECT_EQ(stored->recurrenceType, -42);
    EXPECT_EQ(stored->startTime, QTime(6, 15));
    EXPECT_EQ(stored->endTime, QTime(20, 45));
    EXPECT_TRUE(stored->startMethod);
    // Not set by hand above: it follows from the interval and the unit, 3 hours being 180 minutes.
    EXPECT_EQ(stored->repeatMinutes, 180);
    EXPECT_FALSE(stored->endMethod);
    // Stored as times of day, which the engine itself can compare.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssyncschedule WHERE sttm < entm"), 1);

    changed.code = QStringLiteral("NONE");
    EXPECT_FALSE(schedules.UpdateSchedule(changed)) << "no row: a failure, not a success";
    EXPECT_FALSE(schedules.ReadSchedule(QStringLiteral("NONE")));
    // The whole text is looked up as a code, quotes included, so it matches no row.
    EXPECT_FALSE(schedules.ReadSchedule(QStringLiteral("' OR '1'='1")));
}

TEST_P(ConsoleDatabase, ClearingAuditTablesWaitsForCopiesAndStampsFullCopies)
{
    Execute("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('ORD1', '2026-03-01 10:00:00', 'U')");
    Execute("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('ORD1', 10, '2026-03-01 10:00:00', 'I')");
    Execute("INSERT INTO tstables (tablename, reqd, in_use) VALUES ('tssoc210', 1, 1)");
    Execute("INSERT INTO tstables (tablename, reqd, in_use) VALUES ('tsmdm000', 1, 1)");
    Execute("INSERT INTO tsfullsyncs (tablename, starttime, finishtime) "
            "VALUES ('tssoc200', '2026-01-01 00:00:00', '2026-01-01 00:10:00')");

    TableSettingsStore store(connection());
    // In UTC, and the stamps checked at the end carry the same digits, so the time is stored
    // without being shifted to a local zone.
    const QDateTime now(QDate(2026, 3, 2), QTime(12, 30, 5), QTimeZone::utc());
    // Returns the tables whose copies are in the way. tsmdm000 is marked in use as well but has no
    // audit rows to lose, so it is not named.
    EXPECT_EQ(store.ClearAuditTables(now), QStringList{"tssoc210"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssoc200_audit"), 1) << "nothing emptied while activities are copied";

    Execute("UPDATE tstables SET in_use = 0 WHERE tablename = 'tssoc210'");
    EXPECT_EQ(store.ClearAuditTables(now), QStringList{}) << "a copy of another table does not stand in the way";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssoc200_audit"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssoc210_audit"), 0);
    // One tsfullsyncs row was put in at the start, with old times. Three rows with the new stamp
    // mean that clearing also adds rows for tables that had none.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tsfullsyncs WHERE starttime = '2026-03-02 12:30:05' "
                    "AND finishtime = '2026-03-02 12:30:05'"),
              3);
}

// Runs each TEST_P above once for each engine, with the engine's name in the test's name. A new
// TEST_P of ConsoleDatabase needs no further registration.
INSTANTIATE_TEST_SUITE_P(Engines, ConsoleDatabase, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace

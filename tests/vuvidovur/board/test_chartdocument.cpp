/*
 * Runs the planning chart on a seeded SQLite database and checks what reaches the chart: rows,
 * bars, bands, calendar shading, selection, flashing and tooltips. The fixture's Load goes the
 * full way from document to chart, and the tests then read the chart back. They compare record
 * keys more than bar numbers, because a bar's number changes when others are deleted or merged.
 * User actions are imitated by emitting the chart's signals or calling the view's handlers. The
 * tests change the document's settings and the database directly.
 */
#include "platform/gantt/ganttcodes.h"
#include "tests/fixtures/board/seededdocument.h"
#include "vuvidovur/board/dlgtooltipfields.h"
#include "vuvidovur/board/documentsource.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace {

using core::OleDateTime;
using vtxtest::WindowEnd;
using vtxtest::WindowStart;

// The progress of a load as the test sees it: every step's text, and Cancel after a number of
// steps when asked.
class RecordedProgress : public vuvidovur::board::LoadProgress
{
public:
    void Start(int steps, const QString &text) override
    {
        range = steps;
        // The start text takes the first place, so the steps begin at index 1 of texts.
        texts << text;
    }
    bool Step(const QString &text) override
    {
        texts << text;
        // False asks the load to stop. The start text is not counted: with cancelAfter 1 the first
        // step makes 2 texts and goes on, the second makes 3 and cancels. A negative value never
        // cancels.
        return cancelAfter < 0 || int(texts.size()) - 1 <= cancelAfter;
    }
    int range = 0;
    int cancelAfter = -1;
    QStringList texts;
};

// The progress the view gets for one load: it ends with the load, so it records into one the
// test keeps.
class ForwardedProgress : public vuvidovur::board::LoadProgress
{
public:
    explicit ForwardedProgress(RecordedProgress &to) : m_to(to) { }
    void Start(int steps, const QString &text) override { m_to.Start(steps, text); }
    bool Step(const QString &text) override { return m_to.Step(text); }

private:
    // Not owned. It is the fixture's lastProgress, which stays alive until the factory runs for
    // the next load.
    RecordedProgress &m_to;
};

// The chart bound to the document of a seeded planning database (SQLite).
class ChartOnDocument : public vtxtest::SeededDocumentTest
{
protected:
    void SetUp() override
    {
        // Without a document the view stays null, so a derived SetUp has to check before it goes
        // on.
        if (!OpenDocument("test_board_document", ErpLink::None))
            return;
        // These dates also bound the shading: the scrolling test finds nothing painted before 1
        // March or after 31 March.
        vtxtest::SelectEverythingBetween(document->m_settings, OleDateTime::fromParts(2024, 3, 1),
                                         OleDateTime::fromParts(2024, 3, 31));
        view = std::make_unique<vuvidovur::board::CVuvidovurView>(nullptr, document.get());
        // The factory runs once for a load and reads cancelAfter then, so a test must set that
        // before it calls Load.
        view->SetProgressFactory([this](QWidget *) {
            lastProgress = std::make_unique<RecordedProgress>();
            lastProgress->cancelAfter = cancelAfter;
            return std::make_unique<ForwardedProgress>(*lastProgress);
        });
        view->resize(1200, 300);
    }
    void TearDown() override
    {
        // The view holds a plain pointer to the document, so it has to go before the base class
        // tears the document down.
        view.reset();
        SeededDocumentTest::TearDown();
    }

    // Takes the whole path of a view change. The view type goes into the state first, the document
    // then reads the matching records, and columns and timescale are in place before Fill puts
    // rows and bars on the chart.
    void Load(int viewType)
    {
        vuvidovur::board::BoardState &state = view->State();
        state.viewType = viewType;
        switch (viewType) {
        case vuvidovur::board::kViewOrdersByEngineer: document->LoadOrdersByEngineer(); break;
        case vuvidovur::board::kViewOrdersByConfiguration: document->LoadOrdersByConfiguration(); break;
        case vuvidovur::board::kViewActivitiesByEngineer: document->LoadActivitiesByEngineer({}); break;
        case vuvidovur::board::kViewActivitiesByObject: document->LoadActivitiesByObjects(); break;
        case vuvidovur::board::kViewPlansByConfiguration: document->LoadPlansByConfiguration(); break;
        case vuvidovur::board::kViewPlansByObject: document->LoadPlansByObjects(); break;
        // Activities by Order shares the engineers' loader and differs by the arguments: view type
        // 6 and the chosen order O1.
        case vuvidovur::board::kViewActivitiesByOrder: document->LoadActivitiesByEngineer({6, "O1"}); break;
        }
        view->SetColumns();
        // 12 March 2024 is a Tuesday; the week shown starts on Sunday 10 March.
        view->SetTimescale(int(vuvidovur::board::TimescaleCode::Week), QDate(2024, 3, 12));
        view->Fill();
    }

    vuvidovur::board::CPlanningGantt &Chart() { return view->Gantt(); }

    // The second cell of a row holds its key, such as an engineer's or a configuration's code.
    QStringList Rows()
    {
        QStringList rows;
        for (qint16 row = 0; row < Chart().GetRowCount(); ++row)
            rows << Chart().RowCell2(row);
        return rows;
    }

    // Each bar as "row key: key 1/key 2".
    QStringList Bars()
    {
        QStringList bars;
        // The three keys go into one arg call, so a percent sign inside a key is not taken for a
        // placeholder. An order without an engineer leaves the part after the slash empty, as in
        // "CFG1: O4/".
        for (qint16 bar = 0; bar < Chart().BarCount(); ++bar)
            bars << QStringLiteral("%1: %2/%3")
                        .arg(Chart().RowCell2(Chart().BarRow(bar)), Chart().BarKey1(bar), Chart().BarKey2(bar));
        return bars;
    }

    std::unique_ptr<vuvidovur::board::CVuvidovurView> view;
    std::unique_ptr<RecordedProgress> lastProgress; // of the last load
    // Copied into the progress of the next load; -1 lets the load run to its end.
    int cancelAfter = -1;
};

OleDateTime March(int day, int hour = 0, int minute = 0)
{
    return OleDateTime::fromParts(2024, 3, day, hour, minute);
}

// Zero-padded date and time with the seconds fixed at 00, the form that the SQL literals in these
// tests use.
QString SqlTime(const OleDateTime &time)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:00", time.year(), time.month(), time.day(), time.hour(),
                             time.minute());
}

// Every view type of the seed: its rows (keys), its bars (row: key 1/key 2) and the captions
// of its first header column and of the description column of its bar table.
TEST_P(ChartOnDocument, EachViewTypeFillsItsRowsAndBars)
{
    struct Case
    {
        int viewType;
        QStringList rows;
        QStringList bars;
        QString rowCaption;
        QString descriptionCaption;
    };
    // Rows are expected in chart order, which is not code order: E07 comes first. E'6 and CF'5
    // contain an apostrophe, which would end an SQL literal early if the key were pasted in
    // unescaped.
    const QStringList engineers = {"E07", "E01", "E02", "E03", "E04", "E05", "E'6"};
    const QStringList configurations = {"CF'5", "CFG1", "CFG2", "CFG3", "CFG4"};
    // The same order moves with the view: O2 stands under engineer E01 in type 0 and under
    // configuration CFG2 in type 1. In the object views the key CFG1 appears on two rows, and the
    // All Objects row has no bars.
    const Case cases[] = {
        {0, engineers, {"E01: O2/E01"}, "Service\nEngineer", "Configuration\nDescription"},
        {1,
         QStringList{"Empty Configuration"} + configurations,
         {"CFG1: O3/E01", "CFG1: O4/", "CFG2: O2/E01", "CFG2: O5/E02", "CFG3: O6/E04", "CFG4: O7/"},
         "Configuration\nDescription",
         "Configuration\nDescription"},
        {2, engineers, {"E01: O2/10", "E01: O1/20"}, "Service\nEngineer", "Address"},
        {3, {"All Objects", "CFG1", "CFG1"}, {"CFG1: O3/10", "CFG1: O1/20"}, "Object", "Address"},
        {4,
         configurations,
         {"CFG1: CFG1/FREE", "CFG1: CFG1/RELEASED", "CFG1: CFG1/FINAL", "CFG1: CFG1/DONE", "CFG1: CFG1/LATER",
          "CFG2: CFG2/MOVED"},
         "Configuration\nDescription",
         "Activity Number"},
        {5,
         {"All Objects", "CFG1", "CFG1"},
         {"CFG1: CFG1/FREE", "CFG1: CFG1/RELEASED", "CFG1: CFG1/LATER", "CFG1: CFG1/FINAL", "CFG1: CFG1/DONE"},
         "Object",
         "Activity Number"},
        {6, engineers, {"E01: O2/10", "E01: O1/20"}, "Service\nEngineer", "Address"},
    };
    // The object views, types 3 and 5, take their rows from this configuration.
    document->m_currentConfiguration.ccfg = "CFG1";
    for (const Case &c : cases) {
        // Each case changes the view type and with it what a row stands for, so the flag goes up
        // before the load.
        view->State().rowKindChanged = true;
        Load(c.viewType);
        SCOPED_TRACE(c.viewType);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Bars(), c.bars);
        EXPECT_EQ(Chart().HeaderColumnCaption(1), c.rowCaption);
        const bool activities = vuvidovur::board::ShowsAssignmentLines(c.viewType)
                                || c.viewType == vuvidovur::board::kViewActivitiesByObject;
        // Activity bars have the description caption in column 3, orders and plans in column 2.
        const qint16 descriptionColumn = activities ? 3 : 2;
        EXPECT_EQ(Chart().BarColumnCaption(descriptionColumn), c.descriptionCaption);
        EXPECT_EQ(Chart().DateFormat(), "INTLSHORTDATE %H:%M:%S");
        // The chart keeps times as text, so its range start is turned back into a date before the
        // comparison.
        EXPECT_EQ(vuvidovur::board::ChartTimeFromText(Chart().RangeStart(0)), document->m_settings.pbst);
    }
}

// There is one step for each engineer, announced before that engineer's bars are made. Cancelling
// after one step refuses the second, so E01 never gets O2 and no bar appears; after two steps O2
// is already there.
TEST_P(ChartOnDocument, CancellingTheProgressLeavesTheRestOfTheEngineersWithoutBars)
{
    struct Case
    {
        int cancelAfter;
        int bars;
    };
    // E07 comes first and has no bars, E01 second with O2.
    for (const Case c : {Case{-1, 1}, Case{1, 0}, Case{2, 1}}) {
        cancelAfter = c.cancelAfter;
        // Raised so that later cases load the engineers again, with progress, instead of keeping
        // the rows they have.
        view->State().rowsChanged = true;
        Load(vuvidovur::board::kViewOrdersByEngineer);
        SCOPED_TRACE(c.cancelAfter);
        EXPECT_EQ(Chart().GetRowCount(), 7) << "every row stays";
        EXPECT_EQ(Chart().BarCount(), c.bars);
        // Fatal, because the next lines dereference it.
        ASSERT_NE(lastProgress, nullptr);
        EXPECT_EQ(lastProgress->range, 7);
        // value() returns an empty string for a missing entry, so a short list fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(lastProgress->texts.value(0), "Loading Engineers . . .");
        EXPECT_EQ(lastProgress->texts.value(1), "Loading Orders for Engineer : E07");
    }
}

TEST_P(ChartOnDocument, APlannedActivityWithoutARowIsSkippedAndLogged)
{
    // The steps of Load are written out here because the stray record has to go in between reading
    // the document and filling the chart.
    view->State().viewType = vuvidovur::board::kViewPlansByConfiguration;
    document->LoadPlansByConfiguration();
    // The planned start lies inside the selected dates, so the record lacks nothing but a row for
    // its configuration.
    PlannedActivityRec stray;
    stray.ccfg = "NOROW";
    stray.crac = "LOST";
    stray.aseq = 1;
    stray.psct = March(12, 8);
    document->m_plannedActivities.Add(stray);
    view->SetColumns();
    view->Fill();
    for (qint16 bar = 0; bar < Chart().BarCount(); ++bar) {
        EXPECT_NE(Chart().BarKey1(bar), "NOROW");
        EXPECT_GE(Chart().BarRow(bar), 0);
    }
    // The six plans of the seed, the same number as listed for view type 4 above.
    EXPECT_EQ(Chart().BarCount(), 6);
    const QStringList log = errorLogLines();
    // One line for the one record skipped. It names configuration, activity and sequence number,
    // enough to find the record.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("NOROW LOST 1")) << log[0].toStdString();
}

TEST_P(ChartOnDocument, ARebuildOfTheBarsKeepsRowsAndPeriods)
{
    Load(vuvidovur::board::kViewOrdersByEngineer);
    const QStringList rows = Rows();
    const int periods = Chart().PeriodCount();
    ASSERT_GT(periods, 0) << "E04's month-long line lies around the first visible date";
    // No flag is raised this time, so rows and shading must stay as they are while the bars are
    // replaced; a count of 2 would mean O2 was added a second time.
    Load(vuvidovur::board::kViewOrdersByEngineer);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Chart().PeriodCount(), periods);
    EXPECT_EQ(Chart().BarCount(), 1);
}

TEST_P(ChartOnDocument, OverlappingBarsOfARowShareItsBand)
{
    struct Case
    {
        QStringList extraStarts; // more planned orders of Anna (E01) beside O2 (10:00 to 12:00)
        std::vector<std::pair<qint16, qint16>> bands; // height and top of each of her bars
    };
    // The added orders finish at 13:00. One starting at 11:00 overlaps O2, so each bar gets half
    // of 60; with three bars each gets 20. One starting at 12:00 only touches O2, and both keep
    // the full band.
    const Case cases[] = {
        {{}, {{60, 20}}},
        {{"2024-03-12 11:00:00"}, {{30, 20}, {30, 50}}},
        {{"2024-03-12 10:30:00", "2024-03-12 11:00:00"}, {{20, 20}, {20, 40}, {20, 60}}},
        {{"2024-03-12 12:00:00"}, {{60, 20}, {60, 20}}}, // touching bars do not overlap
    };
    // Fixes the end of O2, since whether the added orders overlap it depends on that time.
    connection().execute("UPDATE tssoc200 SET pftm = '2024-03-12 12:00:00' WHERE orno = 'O2'");
    for (const Case &c : cases) {
        // The orders of the previous case go first; their numbers start with X, which the seed's
        // orders do not.
        connection().execute("DELETE FROM tssoc200 WHERE orno LIKE 'X%'");
        int number = 0;
        for (const QString &start : c.extraStarts)
            connection().execute(
                QStringLiteral("INSERT INTO tssoc200 (orno, ccfg, osta, cwoc, csar, emno, blyn, ityn, "
                               "emer, pstm, pftm) VALUES ('X%1', 'CFG2', 10, 'C01', 'A1', 'E01', 0, 0, "
                               "0, '%2', '2024-03-12 13:00:00')")
                    .arg(++number)
                    .arg(start));
        // The document's list is emptied as well, so orders just deleted from the table cannot
        // linger in it.
        document->m_ganttOrders.RemoveAll();
        Load(vuvidovur::board::kViewOrdersByEngineer);
        std::vector<std::pair<qint16, qint16>> bands;
        for (qint16 bar = 0; bar < Chart().BarCount(); ++bar) {
            // Height and top belong to the bar's style, so they are read through the style number.
            const qint16 style = Chart().BarStyle(bar);
            bands.emplace_back(Chart().BodyHeight(style), Chart().BodyTop(style));
        }
        EXPECT_EQ(bands, c.bands) << c.extraStarts.join(", ").toStdString();
    }
}

// --- calendar shading ----------------------------------------------------------------------------

class ShadingOnDocument : public ChartOnDocument
{
protected:
    void SetUp() override
    {
        ChartOnDocument::SetUp();
        // The base SetUp may have stopped early, and then there is no database to update.
        if (!db)
            return;
        // Bert gets a calendar of his own.
        connection().execute("UPDATE tsmdm140 SET ccal = 'CAL_T' WHERE emno = 'E02'");
    }

    // The engineers' rows; from then on only availability type AV1 is shaded, in red.
    void LoadEngineers()
    {
        Load(vuvidovur::board::kViewOrdersByEngineer);
        bert = Chart().FindRowByKey("E02");
        // A fatal assertion leaves this helper but not the test that called it.
        ASSERT_GE(bert, 0);
        // Set after the load, so the fill has already shaded with the earlier selection. Tests
        // that want AV1 alone clear the periods and shade again.
        document->m_settings.avse = "^AV1";
        document->m_settings.cavb = QStringLiteral("\x01"
                                                   "AV1"
                                                   "\x02"
                                                   "255"
                                                   "\x01");
    }

    // CAL_T is the calendar that SetUp gave to Bert, so a line added here should show on his row
    // and on no other. The row goes straight into the table and is picked up by the next shading.
    void AddLine(const OleDateTime &start, const OleDateTime &finish, const char *type = "AV1")
    {
        connection().execute(QStringLiteral("INSERT INTO tcccp030 (ccal, ract, stdt, sttm, ustm, uftm, ahrs) VALUES "
                                            "('CAL_T', '%1', '%2', 0, '%2', '%3', '8')")
                                 .arg(type, SqlTime(start), SqlTime(finish)));
    }

    // The colours of the periods on Bert's row.
    std::vector<gantt::ColorRef> BertsPeriods()
    {
        std::vector<gantt::ColorRef> colours;
        // Half of the numeric limits covers every period and still leaves room for arithmetic on
        // the bounds.
        Chart().model().forEachPeriod(bert, std::numeric_limits<gantt::GanttTime>::min() / 2,
                                      std::numeric_limits<gantt::GanttTime>::max() / 2,
                                      [&](const gantt::Period &period) { colours.push_back(period.color); });
        return colours;
    }

    qint16 bert = -1;
};

TEST_P(ShadingOnDocument, CalendarLinesAgainstTheShadedRange)
{
    struct Case
    {
        const char *name;
        OleDateTime start, finish;
        bool shaded;
    };
    // The range shaded is 13 March.
    const Case cases[] = {
        {"spans the range", March(12, 8), March(15, 17), true}, {"starts inside", March(13, 9), March(16, 17), true},
        {"ends inside", March(11, 8), March(13, 12), true},     {"touches its start", March(12, 8), March(13), true},
        {"misses it", March(15, 8), March(15, 17), false},
    };
    LoadEngineers();
    for (const Case &c : cases) {
        connection().execute("DELETE FROM tcccp030 WHERE ccal = 'CAL_T'");
        AddLine(c.start, c.finish);
        // Removes what the fill or the previous case painted; otherwise the counts would add up.
        Chart().ClearPeriods();
        // Called directly with one day, so the result does not depend on the visible dates.
        Chart().ShadeEngineerCalendars(March(13), March(14));
        EXPECT_EQ(BertsPeriods().size(), c.shaded ? 1u : 0u) << c.name;
        EXPECT_EQ(Chart().PeriodCount(), c.shaded ? 1 : 0) << c.name << ": no other engineer has an AV1 line then";
    }
}

// An engineer without a calendar of his own works by his service centre's (C01: one line on
// 10 March), whether or not an availability selection made the loader join the centres.
TEST_P(ShadingOnDocument, AnEngineerWithoutACalendarOfHisOwnShowsHisServiceCentresCalendar)
{
    // Takes away the calendar that SetUp gave him, so the service centre's has to step in.
    connection().execute("UPDATE tsmdm140 SET ccal = '' WHERE emno = 'E02'");
    for (const char *availability : {"", "^AV2"}) {
        SCOPED_TRACE(availability);
        document->m_settings.avse = QString::fromLatin1(availability);
        // The engineers must be read again, as the availability selection can change how the
        // loader gets their calendars.
        view->State().rowsChanged = true;
        Load(vuvidovur::board::kViewOrdersByEngineer);
        bert = Chart().FindRowByKey("E02");
        ASSERT_GE(bert, 0);
        std::vector<gantt::GanttTime> starts;
        Chart().model().forEachPeriod(bert, std::numeric_limits<gantt::GanttTime>::min() / 2,
                                      std::numeric_limits<gantt::GanttTime>::max() / 2,
                                      [&](const gantt::Period &period) { starts.push_back(period.start); });
        // Exactly one period may start, on 10 March. The expected date goes through the chart's
        // own text form, so both sides have the same unit.
        EXPECT_EQ(starts,
                  std::vector<gantt::GanttTime>{gantt::DateText::parse(vuvidovur::board::ChartTimeText(March(10)))});
    }
}

TEST_P(ShadingOnDocument, AnAvailabilityTypeWithoutAColourTakesTheScheduleAreaColour)
{
    LoadEngineers();
    // An empty selection shades every type, which lets AV2 in beside AV1.
    document->m_settings.avse.clear();
    connection().execute("DELETE FROM tcccp030 WHERE ccal <> 'CAL_T'");
    AddLine(March(13, 8), March(13, 12), "AV1");
    AddLine(March(13, 13), March(13, 17), "AV2");
    Chart().ClearPeriods();
    Chart().ShadeEngineerCalendars(March(13), March(14));
    // AV1 finds 255 in cavb. AV2 has no entry there and falls back to bcsa.
    EXPECT_EQ(BertsPeriods(), (std::vector<gantt::ColorRef>{255, document->m_settings.bcsa}));
}

TEST_P(ShadingOnDocument, ScrollingPaintsEachRangeOnceAndKeepsTheBookkeeping)
{
    // Added before the load, so the fill itself has to shade them.
    AddLine(March(20, 8), March(20, 17));
    AddLine(March(2, 8), March(2, 17));
    LoadEngineers();
    // The week timescale of 12 March shows from Sunday 10 March; the fill painted 13 days
    // either side, cut to the window start.
    const CIntervalList &painted = Chart().Painted().Painted();
    // painted is a reference to the chart's own list, so the checks after each scroll see it
    // updated. Here 10 March less 13 days is 26 February, cut to 1 March, and 13 days on is 23
    // March.
    ASSERT_EQ(painted.GetCount(), 1);
    EXPECT_EQ(painted.begin()->start, March(1));
    EXPECT_EQ(painted.begin()->end, March(23));
    EXPECT_EQ(BertsPeriods().size(), 2u);

    struct Step
    {
        int kind;
        OleDateTime newFirst;
        OleDateTime paintedEnd;
        size_t bertsPeriods;
    };
    // Added after the fill: they can appear only when a scroll paints the stretch from 23 March
    // on.
    AddLine(March(28, 8), March(28, 17));
    AddLine(March(25, 8), March(25, 17));
    // The first page starts at 17 March and paints up to 30 March, which brings in the lines of 25
    // and 28 March and makes four. The jump to 28 March would reach 10 April and is cut at the
    // window end, 31 March.
    const Step steps[] = {
        {int(vuvidovur::board::ScrollKind::PageLater), March(17), March(30), 4}, // the next 13 days come in
        {int(vuvidovur::board::ScrollKind::PageEarlier), March(10), March(30), 4}, // painted already: nothing loads
        {int(vuvidovur::board::ScrollKind::PageLater), March(17), March(30), 4},
        {int(vuvidovur::board::ScrollKind::Jump), March(28), March(31), 4},
    };
    for (const Step &step : steps) {
        // The chart moves first and the signal follows, as it does when a user scrolls; the view
        // does its painting on the signal.
        Chart().SetFirstVisibleDate(0, vuvidovur::board::ChartTimeText(step.newFirst));
        emit Chart().RangeMoved(vuvidovur::board::ChartTimeText(step.newFirst), 0, qint16(step.kind));
        SCOPED_TRACE(step.kind);
        ASSERT_EQ(painted.GetCount(), 1) << "touching ranges merge";
        EXPECT_EQ(painted.begin()->end, step.paintedEnd);
        // The count stays at four after the first step, so no line is painted twice when ranges
        // overlap.
        EXPECT_EQ(BertsPeriods().size(), step.bertsPeriods);
    }
}

// --- Get Latest Data, View Planned Progress, flashing and tooltips ---------------------------------

// A settings code whose rows hold nothing but the code (written by hand or by another tool)
// draws the chart in the default colours, not in black.
TEST_P(ChartOnDocument, ASettingsRowHoldingOnlyItsCodeDrawsInTheDefaultColours)
{
    // The other columns stay NULL in the three tables, so loading has to supply their values.
    for (const char *table : {"tsvtx001", "tsvtx002", "tsvtx003"})
        connection().execute(QStringLiteral("INSERT INTO %1 (seco) VALUES ('BARE')").arg(QLatin1String(table)));
    UserSettingsRec &settings = document->m_settings;
    ASSERT_TRUE(document->m_db.LoadSettingCodeDetails("BARE", settings));
    // Selecting comes after loading, because the load writes into the same settings record.
    vtxtest::SelectEverythingBetween(settings, March(1), March(31));
    // NULL status flags read 0 (status not shown): show them all, to see the bars.
    for (quint8 *shown : {&settings.vfro, &settings.vplo, &settings.vrlo, &settings.vcmo, &settings.vcoo,
                          &settings.vcao, &settings.vclo})
        *shown = 1;
    Load(vuvidovur::board::kViewOrdersByEngineer);

    // A freshly made record holds the default colours that the chart is compared with.
    const UserSettingsRec defaults;
    EXPECT_EQ(Chart().ScheduleAreaColor(), gantt::ColorRef(defaults.bcna));
    EXPECT_EQ(Chart().RowHeaderColor(), gantt::ColorRef(defaults.bcrs));
    EXPECT_EQ(Chart().RowAreaColor(), gantt::ColorRef(defaults.bcrv));
    EXPECT_EQ(Chart().TimescaleColor(0), gantt::ColorRef(defaults.bctv));
    // catm belongs to the set because an order with both actual times takes that colour instead of
    // its status colour.
    const std::set<gantt::ColorRef> statusColours = {gantt::ColorRef(defaults.cfro), gantt::ColorRef(defaults.cplo),
                                                     gantt::ColorRef(defaults.crlo), gantt::ColorRef(defaults.ccmo),
                                                     gantt::ColorRef(defaults.ccoo), gantt::ColorRef(defaults.cclo),
                                                     gantt::ColorRef(defaults.ccao), gantt::ColorRef(defaults.catm)};
    // Without a bar the loop below would pass without checking anything.
    ASSERT_GT(Chart().BarCount(), 0);
    for (qint16 bar = 0; bar < Chart().BarCount(); ++bar)
        EXPECT_TRUE(statusColours.count(Chart().BodyColor(Chart().BarStyle(bar))))
            << Chart().BarKey1(bar).toStdString();
}

TEST_P(ChartOnDocument, TheSelectionFollowsItsRecordAcrossAMergeOrGoes)
{
    Load(vuvidovur::board::kViewActivitiesByEngineer);
    ASSERT_EQ(Bars(), (QStringList{"E01: O2/10", "E01: O1/20"}));
    emit Chart().BarClicked(1);
    ASSERT_EQ(view->SelectedBar(), 1);
    // The selection is shown by the pattern of the bar's style, so both the selected number and
    // the pattern are checked from here on.
    const qint16 markedStyle = Chart().BarStyle(1);
    ASSERT_EQ(Chart().BodyPattern(markedStyle), gantt::BarPattern::SelectionMark);

    struct Case
    {
        const char *name;
        QStringList changedOrders; // change-log rows of the activity's order
        bool merged; // the changed activity comes back
        qint16 selected;
    };
    // The cases build on each other. Removing O2 moves O1 from bar 1 to bar 0, then O1 is replaced
    // by its moved version, and at last it leaves and the selection becomes -1.
    const Case cases[] = {
        {"an unchanged neighbour leaves", {"O2"}, false, 0},
        {"the selected one moves and comes back", {"O1"}, true, 0},
        {"the selected one leaves for good", {"O1"}, false, -1},
    };
    for (const Case &c : cases) {
        const qint16 before = view->SelectedBar();
        ActivityRec current;
        // The record is copied before the merge, since its bar is about to be removed.
        if (before >= 0)
            Chart().GetActivityFromBar(before, current);
        // The change list names the activities whose bars are taken away; those that also come in
        // through back are drawn again.
        document->m_changedActivities.RemoveAll();
        for (const QString &orno : c.changedOrders) {
            AuditRec row;
            row.orno = orno;
            // The line numbers of the two seeded activities, O1/20 and O2/10; order and line
            // together identify the activity.
            row.acln = orno == "O1" ? 20 : 10;
            document->m_changedActivities.Add(row);
        }
        CActivityList back;
        if (c.merged) {
            current.assignmentPstm = March(14, 8);
            current.assignmentPftm = March(14, 10);
            back.Add(current);
        }
        view->ApplyLatestData({}, back);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view->SelectedBar(), c.selected);
        if (c.selected >= 0) {
            EXPECT_EQ(Chart().BarKey1(c.selected), "O1");
            EXPECT_EQ(Chart().BodyPattern(Chart().BarStyle(c.selected)), gantt::BarPattern::SelectionMark);
        }
        for (qint16 bar = 0; bar < Chart().BarCount(); ++bar) {
            // The mark must not stay behind on a bar that took over the old number.
            if (bar != view->SelectedBar()) {
                EXPECT_NE(Chart().BodyPattern(Chart().BarStyle(bar)), gantt::BarPattern::SelectionMark) << bar;
            }
        }
    }
    EXPECT_FALSE(Chart().SelectionMarked());
}

// An activity worked by two engineers comes back from Get Latest Data as two rows, one per
// assignment line: each line keeps its own bar, record and tooltip, and a later change of one
// line leaves the other's record alone.
TEST_P(ChartOnDocument, AMergedActivityKeepsEveryAssignmentLine)
{
    Load(vuvidovur::board::kViewActivitiesByEngineer);
    const QStringList rows = Rows();
    ASSERT_GE(rows.size(), 2);
    const QString first = rows.at(0), second = rows.at(1);

    AuditRec changed;
    changed.orno = QStringLiteral("O1");
    changed.acln = 20;
    document->m_changedActivities.RemoveAll();
    // This change names no assignment line, so it covers the whole activity and its old bar gives
    // way to the lines in back.
    document->m_changedActivities.Add(changed);
    ActivityRec line;
    line.orno = QStringLiteral("O1");
    line.acln = 20;
    line.asta = 15;
    line.dsca = QStringLiteral("Repair");
    line.assignmentPstm = March(14, 8);
    line.assignmentPftm = March(14, 10);
    CActivityList back;
    line.asln = 1;
    line.assignmentEmno = first;
    back.Add(line);
    line.asln = 3;
    line.assignmentEmno = second;
    back.Add(line);
    view->ApplyLatestData({}, back);

    // Reads each O1 bar through the chart and joins the row key with the record behind it, so a
    // bar linked to the wrong line shows up as a mismatch.
    const auto linesShown = [&] {
        QStringList shown;
        for (qint16 bar = 0; bar < Chart().BarCount(); ++bar) {
            if (Chart().BarKey1(bar).trimmed() != QStringLiteral("O1"))
                continue;
            ActivityRec activity;
            Chart().GetActivityFromBar(bar, activity);
            shown << QStringLiteral("%1 line %2: %3 status %4")
                         .arg(Chart().RowCell2(Chart().BarRow(bar)))
                         .arg(activity.asln)
                         .arg(activity.assignmentEmno.trimmed())
                         .arg(activity.asta);
            EXPECT_FALSE(view->ToolTipLines(bar).isEmpty()) << bar;
        }
        // Sorted, because the order in which the merge numbers the bars is not part of the check.
        shown.sort();
        return shown;
    };
    const auto sorted = [](QStringList lines) {
        lines.sort();
        return lines;
    };
    EXPECT_EQ(linesShown(),
              sorted({first + " line 1: " + first + " status 15", second + " line 3: " + second + " status 15"}));

    // The second line alone changes again: the first keeps its record.
    changed.asln = 3;
    document->m_changedActivities.RemoveAll();
    document->m_changedActivities.Add(changed);
    back.RemoveAll();
    line.asta = 20;
    back.Add(line);
    view->ApplyLatestData({}, back);
    EXPECT_EQ(linesShown(),
              sorted({first + " line 1: " + first + " status 15", second + " line 3: " + second + " status 20"}));
}

// The engineer views find work by its keys, select its bar and move the chart to the work's
// planned start; Activities by Order opens on its first activity.
TEST_P(ChartOnDocument, LocateActivitySelectsTheWorkAndShowsItsPlannedStart)
{
    using namespace vuvidovur::board;
    struct Case
    {
        int viewType;
        QString orno;
        QString line;
        QString bar; // "row key: key 1/key 2" of the bar selected; empty: nothing found
    };
    // Blanks around the order number are ignored. An empty order, a line that is not a number
    // ("2O" ends in a letter) and an unknown key find nothing, and neither do the object and
    // configuration views. Orders by Engineer needs no line.
    const Case cases[] = {
        {kViewActivitiesByOrder, "O1", "20", "E01: O1/20"},
        {kViewActivitiesByOrder, " O2 ", "10", "E01: O2/10"},
        {kViewActivitiesByOrder, "O1", "", ""},
        {kViewActivitiesByOrder, "O1", "10", ""},
        {kViewActivitiesByOrder, "", "20", ""},
        {kViewActivitiesByOrder, "O1", "2O", ""},
        {kViewActivitiesByEngineer, "O1", "20", "E01: O1/20"},
        {kViewOrdersByEngineer, "O2", "", "E01: O2/E01"},
        {kViewOrdersByEngineer, "O9", "", ""},
        {kViewActivitiesByObject, "O1", "20", ""},
        {kViewOrdersByConfiguration, "O2", "", ""},
    };
    document->m_currentConfiguration.ccfg = "CFG1";
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(c.viewType).arg(c.orno, c.line).toStdString());
        view->State().rowKindChanged = true;
        Load(c.viewType);
        // Filling Activities by Order selects a bar by itself; without the reset that selection
        // could pass for the result of the search.
        view->ResetSelection();
        const QString before = Chart().FirstVisibleDate(0);
        ASSERT_EQ(view->LocateActivityInGantt(c.orno, c.line), !c.bar.isEmpty());
        if (c.bar.isEmpty()) {
            EXPECT_EQ(view->SelectedBar(), -1);
            // A search that finds nothing must leave the chart where it was.
            EXPECT_EQ(Chart().FirstVisibleDate(0), before);
            continue;
        }
        const qint16 bar = view->SelectedBar();
        ASSERT_GE(bar, 0);
        EXPECT_EQ(Bars().value(bar), c.bar);
        EXPECT_EQ(view->SelectedRow(), Chart().BarRow(bar));
        // The chart also scrolls down to the row found, which becomes the top one.
        EXPECT_EQ(Chart().TopRow(), view->SelectedRow());
        OleDateTime plannedStart;
        // An order is shown by its own planned start, an activity by that of its assignment line.
        if (c.viewType == kViewOrdersByEngineer) {
            ServiceOrderRec order;
            Chart().GetOrderFromBar(bar, order);
            plannedStart = order.pstm;
        } else {
            ActivityRec activity;
            Chart().GetActivityFromBar(bar, activity);
            plannedStart = activity.assignmentPstm;
        }
        EXPECT_EQ(ChartTimeFromText(Chart().FirstVisibleDate(0)), plannedStart);
    }

    // The fill of Activities by Order selects the first activity it put on the chart.
    view->ResetSelection();
    Load(kViewActivitiesByEngineer);
    EXPECT_EQ(view->SelectedBar(), -1) << "only Activities by Order selects on filling";
    Load(kViewActivitiesByOrder);
    ASSERT_GE(view->SelectedBar(), 0);
    EXPECT_EQ(Bars().value(view->SelectedBar()), "E01: O2/10");
}

TEST_P(ChartOnDocument, ViewPlannedProgressMovesOrdersWithActualTimesAndBack)
{
    // O2 is planned for 12 March 10:00 to 12:00 and actually done on 13 March 08:00 to 11:00, so
    // the two displays cannot be confused.
    connection().execute("UPDATE tssoc200 SET pftm = '2024-03-12 12:00:00', astm = '2024-03-13 08:00:00', "
                         "aftm = '2024-03-13 11:00:00' WHERE orno = 'O2'");
    Load(vuvidovur::board::kViewOrdersByEngineer);
    ASSERT_EQ(Chart().BarCount(), 1);
    // Reads the bar's times anew at each call; bar 0 is enough, as the chart has a single bar.
    const auto shown = [&] {
        return std::make_pair(vuvidovur::board::ChartTimeFromText(Chart().BarStart(0)),
                              vuvidovur::board::ChartTimeFromText(Chart().BarFinish(0)));
    };
    EXPECT_EQ(shown(), std::make_pair(March(13, 8), March(13, 11)));
    // The command works as a switch: the first call moves the bar to its planned times, the second
    // back to the actual ones, without another Load.
    view->OnViewPlannedProgress();
    EXPECT_TRUE(view->State().showPlannedProgress);
    EXPECT_EQ(shown(), std::make_pair(March(12, 10), March(12, 12)));
    view->OnViewPlannedProgress();
    EXPECT_EQ(shown(), std::make_pair(March(13, 8), March(13, 11)));
}

TEST(FlashingThresholds, FreeAndPlannedWorkByItsStartReleasedWorkByItsFinish)
{
    struct Case
    {
        qint32 status;
        OleDateTime start, finish;
        // Both are minutes: fonr is how long before its start free or planned work begins to
        // flash, fonc how long after its finish released work does.
        int fonr, fonc;
        bool flashes;
    };
    const OleDateTime now = March(12, 9, 30);
    // Now is 12 March 09:30 and 1500 minutes are 25 hours. A start on 13 March at 10:00 is 1470
    // minutes away and flashes, one at 11:00 is 1530 minutes away and does not. A finish at 09:00
    // is 30 minutes past: enough for fonc 0, too little for 60.
    const Case cases[] = {
        {10, March(12, 10), March(12, 11), 60, 0, true}, // starts in 30 minutes
        {10, March(12, 11), March(12, 12), 60, 0, false}, // in 90 minutes
        {5, March(13, 10), March(13, 11), 1500, 0, true}, // under 25 hours away
        {5, March(13, 11), March(13, 12), 1500, 0, false}, // over 25 hours
        {15, March(12, 8), March(12, 9), 0, 0, true}, // finish passed
        {15, March(12, 8), March(12, 9), 0, 60, false}, // not an hour ago yet
        {15, March(12, 8), March(12, 10), 0, 0, false}, // finish to come
        {20, March(1), March(2), 1500, 0, false}, // completed work never flashes
        {10, OleDateTime::null(), March(2), 1500, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vuvidovur::board::CallsForAttention(c.status, c.start, c.finish, now, c.fonr, c.fonc), c.flashes)
            << c.status << " " << SqlTime(c.start).toStdString() << " fonr " << c.fonr << " fonc " << c.fonc;
}

TEST_P(ChartOnDocument, FlashingBarsAreCollectedAcknowledgedAndRenumbered)
{
    Load(vuvidovur::board::kViewOrdersByConfiguration);
    // Turns the collected bar numbers into order numbers, so the comparison still holds after the
    // bars are renumbered.
    const auto flashing = [&] {
        QStringList orders;
        for (const qint16 bar : Chart().FlashingBars().Bars())
            orders << Chart().BarKey1(bar);
        orders.sort();
        return orders;
    };
    // All of the seed lies in the past: the planned and released orders call for attention.
    view->CollectFlashingBars();
    EXPECT_EQ(flashing(), (QStringList{"O2", "O3", "O4", "O5"}));

    // One step is enough to put the flash pattern on the bars collected.
    view->FlashStep();
    // Only the order number is filled in, since that is what the bar is searched by.
    const qint16 o3 = Chart().FindOrderBar([] {
        ServiceOrderRec o;
        o.orno = "O3";
        return o;
    }());
    EXPECT_EQ(Chart().BodyPattern(Chart().BarStyle(o3)), gantt::BarPattern::Flash);
    // The click selects O3, and OnStopFlashing then acknowledges the selected bar alone.
    // StopFlashing further down ends it for the whole chart.
    emit Chart().BarClicked(o3);
    view->OnStopFlashing();
    view->CollectFlashingBars();
    EXPECT_EQ(flashing(), (QStringList{"O2", "O4", "O5"})) << "an acknowledged bar is not collected again";

    // Bar 0 is O3's, the first bar in this view, so the number of each remaining bar drops by one.
    // Lists that kept the old numbers would now point at the wrong orders.
    Chart().DeleteBar(0);
    EXPECT_EQ(flashing(), (QStringList{"O2", "O4", "O5"})) << "the lists follow the bars' new numbers";

    view->StopFlashing();
    EXPECT_TRUE(Chart().FlashingBars().Bars().empty());
    // Stopping must also take the flash pattern off the bars, not just empty the lists.
    for (qint16 bar = 0; bar < Chart().BarCount(); ++bar)
        EXPECT_NE(Chart().BodyPattern(Chart().BarStyle(bar)), gantt::BarPattern::Flash) << bar;
    view->CollectFlashingBars();
    EXPECT_EQ(flashing(), (QStringList{"O2", "O4", "O5"})) << "after a stop, acknowledged bars may flash again";
}

TEST_P(ChartOnDocument, TooltipLinesFollowTheFieldListOfTheViewType)
{
    // A field list is a run of two-digit field numbers: "0002" means fields 00 and 02.
    document->m_settings.tobc = "0002";
    Load(vuvidovur::board::kViewOrdersByConfiguration);
    // The cases below address bars by number, so the numbers of O3 and O2 are pinned down first.
    ASSERT_EQ(Bars().value(0), "CFG1: O3/E01");
    ASSERT_EQ(Bars().value(2), "CFG2: O2/E01");
    struct Case
    {
        const char *fields;
        qint16 bar;
        QStringList lines;
    };
    // Lines come in the order of the list, so "0200" turns them round. An unknown field such as 99
    // gives one empty line, an empty list gives no lines.
    const Case cases[] = {
        {"0002", 0, {"Service Order : O3", "Configuration Description : Pumping station"}},
        {"0200", 0, {"Configuration Description : Pumping station", "Service Order : O3"}},
        // O2's address has no house number: its details are read all the same.
        {"0002", 2, {"Service Order : O2", "Configuration Description : Lock"}},
        {"99", 0, {""}},
        {"", 0, {}},
    };
    for (const Case &c : cases) {
        document->m_settings.tobc = c.fields;
        EXPECT_EQ(view->ToolTipLines(c.bar), c.lines) << c.fields;
    }
    document->m_settings.tobc = "0002";
    // Building the tooltip read the order's details, and the document's list must now hold them
    // too.
    ServiceOrderRec listed;
    listed.orno = "O3";
    ASSERT_TRUE(document->m_ganttOrders.Find(listed));
    EXPECT_EQ(listed.configurationDescription, "Pumping station") << "the completed order replaces the listed one";

    view->State().viewType = vuvidovur::board::kViewActivitiesByEngineer;
    // Fields 00, 38 and 41. A time that is not set leaves its line in place with nothing after the
    // colon.
    document->m_settings.tabe = "003841";
    Load(vuvidovur::board::kViewActivitiesByEngineer);
    EXPECT_EQ(view->ToolTipLines(0), (QStringList{"Service Order : O2", "Downloaded Time : ", "Rejection Time : "}));
}

TEST_P(ChartOnDocument, TheToolTipFieldsDialogStoresAscendingPairsOnOkAndNothingOnCancel)
{
    UserSettingsRec &settings = document->m_settings;
    settings.seco = "S1";
    // The settings have to exist in the database and in the document's list, because OK is checked
    // in both places.
    ASSERT_TRUE(document->m_db.Insert(settings));
    document->m_settingsList.Add(settings);
    // The pairs stand in descending order, 07 before 00, so the result shows whether OK sorts
    // them.
    settings.tobe = "0700";
    settings.tabe = "41";
    settings.tobc = settings.tabo = settings.tpbc = settings.tpbo = "";
    // Rows are numbered like the fields, so a checked row 7 stands for the pair 07.
    const auto checked = [](QListWidget &list) {
        std::vector<int> rows;
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->checkState() == Qt::Checked)
                rows.push_back(row);
        return rows;
    };
    {
        vuvidovur::board::CDlgToolTipFields dialog(*document);
        EXPECT_EQ(dialog.List(0).count(), 36);
        EXPECT_EQ(dialog.List(2).count(), 42);
        EXPECT_EQ(dialog.List(3).count(), 37);
        EXPECT_EQ(dialog.List(4).count(), 22);
        EXPECT_EQ(dialog.List(2).item(38)->text(), "Downloaded Time");
        EXPECT_EQ(dialog.List(3).item(2)->text(), "Description");
        EXPECT_EQ(checked(dialog.List(0)), (std::vector<int>{0, 7}));
        EXPECT_EQ(checked(dialog.List(2)), std::vector<int>{41});
        dialog.List(0).item(11)->setCheckState(Qt::Checked);
        dialog.List(4).item(9)->setCheckState(Qt::Checked);
        // Leaves the dialog with two more boxes checked, none of which may reach the settings.
        dialog.reject();
    }
    EXPECT_EQ(settings.tobe, "0700") << "Cancel changes nothing";
    {
        vuvidovur::board::CDlgToolTipFields dialog(*document);
        dialog.List(0).item(11)->setCheckState(Qt::Checked);
        dialog.List(4).item(9)->setCheckState(Qt::Checked);
        dialog.accept();
    }
    // Fields 07 and 00 were checked already and 11 is added; written in ascending order they make
    // "000711". A single-digit row such as 9 is padded to "09".
    EXPECT_EQ(settings.tobe, "000711");
    EXPECT_EQ(settings.tpbc, "09");
    EXPECT_EQ(settings.tabe, "41");
    UserSettingsRec listed;
    listed.seco = "S1";
    ASSERT_TRUE(document->m_settingsList.Find(listed));
    EXPECT_EQ(listed.tobe, "000711");
    // The entry in the list is replaced, not added a second time.
    EXPECT_EQ(document->m_settingsList.GetCount(), 1);
    UserSettingsRec stored;
    stored.seco = "S1";
    // Read back from the database into a new record, so the values cannot come from memory.
    ASSERT_TRUE(document->m_db.LoadSettingCodeDetails("S1", stored));
    EXPECT_EQ(stored.tobe, "000711");
    EXPECT_EQ(stored.tpbc, "09");
}

TEST(ToolTipBox, SizeAndPlacement)
{
    struct Case
    {
        const char *name;
        int lines, longest;
        QPoint cursor;
        QRect expected;
    };
    const QRect view(0, 0, 800, 400);
    // The box opens at the cursor. At x 700 a width of 160 would pass the edge at 800, so it
    // starts at 700 - 160 = 540; a box of 910 fits on neither side and starts at 1. Near the
    // bottom it is lifted to 400 - 12 - 51 = 337.
    const Case cases[] = {
        {"below right of the cursor", 3, 20, {100, 100}, {100, 100, 160, 51}},
        {"one character more", 3, 21, {100, 100}, {100, 100, 167, 51}},
        {"lifted above the bottom", 3, 20, {100, 380}, {100, 400 - 12 - 51, 160, 51}},
        {"left of the cursor near the right edge", 3, 20, {700, 100}, {540, 100, 160, 51}},
        {"at the left edge when neither fits", 3, 120, {500, 100}, {1, 100, 910, 51}},
        {"taller than the view: font 12", 40, 10, {100, 100}, {100, 1, 80, 452}},
    };
    for (const Case &c : cases) {
        vuvidovur::board::ToolTipGeometry geometry;
        // Makes a list of equal lines, so the size depends on nothing but the number of lines and
        // their length.
        geometry.CalcSize(QStringList(c.lines, QString(c.longest, u'x')));
        EXPECT_EQ(geometry.KeepInsideView(c.cursor.x(), c.cursor.y(), view), c.expected) << c.name;
    }
}

TEST_P(ChartOnDocument, TheBoxShowsAfterTheDelayAndFollowsTheCursorOverTheBar)
{
    document->m_settings.tobe = "00";
    Load(vuvidovur::board::kViewOrdersByEngineer);
    // The view must really be shown and laid out before the bar's rectangle can be taken from the
    // chart.
    view->show();
    QCoreApplication::processEvents();
    const gantt::Bar &shown = Chart().model().bar(0);
    const QRect body = Chart().layout().barRect(shown, Chart().model().styleOf(shown.style)).toRect();
    ASSERT_FALSE(body.isEmpty());
    const QPoint on = body.center();
    // Emits the chart's own mouse signal, so the test does not depend on a real cursor.
    const auto move = [&](QPoint at) { emit Chart().MouseMove(0, 0, at.x(), at.y()); };
    move(on);
    EXPECT_FALSE(view->ToolTip().IsShown()) << "the first move only remembers the bar";
    move(on);
    EXPECT_FALSE(view->ToolTip().IsShown()) << "the second starts the delay";
    QEventLoop delay;
    // Runs an event loop for 700 ms, so the timer behind the delay can fire; a plain sleep would
    // block it.
    QTimer::singleShot(700, &delay, &QEventLoop::quit);
    delay.exec();
    // One pixel further is still on the bar, and the box has to appear at this latest position.
    move(on + QPoint(1, 0));
    ASSERT_TRUE(view->ToolTip().IsShown());
    EXPECT_EQ(view->ToolTip().Lines(), QStringList{"Service Order : O2"});
    // The box is placed in the view's coordinates and the mouse reports in the chart's, hence the
    // mapping.
    EXPECT_EQ(view->ToolTip().pos(), Chart().mapTo(view.get(), on + QPoint(1, 0)));
    move(QPoint(5, 5));
    EXPECT_FALSE(view->ToolTip().IsShown()) << "leaving the bar takes the box away";
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartOnDocument, ::testing::Values(odbc::Engine::SQLite), vtxtest::engineName);
// A derived fixture needs its own instantiation; the tests of ChartOnDocument are not run again
// for it.
INSTANTIATE_TEST_SUITE_P(Engines, ShadingOnDocument, ::testing::Values(odbc::Engine::SQLite), vtxtest::engineName);

} // namespace

// Painting the planning board's Gantt chart: 500 rows, 10 000 bars and a month of calendar
// periods, scrolled frame by frame, against a bare QPainter loop filling the same
// rectangles (background, header bands, row header cells, periods, bar bodies) in the same
// run; and the time of a hit test.

#include "bench/benchsupport.h"
#include "platform/gantt/ganttcontrol.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace gantt;

// Bars are dealt out as i % kRows, so 10 000 bars on 500 rows give 20 bars to a row. Row, bar and
// style numbers are cast to qint16, so neither count may grow past that type's range; there are
// two more styles than bars.
constexpr int kRows = 500;
constexpr int kBars = 10000;
constexpr int kFrames = 160;
const QSize kSize(1600, 1000);

GanttTime day(int d, int hour = 0, int minute = 0)
{
    // Day 0 is 1 March 2026, a Sunday, so day(1, 8) is Monday 2 March at 08:00.
    return toGanttTime(QDate(2026, 3, 1).addDays(d), QTime(hour, minute));
}

ColorRef rgb(int r, int g, int b)
{
    // Red sits in the lowest byte: rgb(96, 165, 250) gives 0xFAA560. Components must lie in 0 to
    // 255, or they spill into their neighbour.
    return ColorRef(r | (g << 8) | (b << 16));
}

// One scroll position of the benchmark's frame sequence.
struct Frame
{
    qint16 topRow;
    GanttTime firstVisible;
};

// Worked out before timing starts, so that the bare loop has nothing to do but paint.
struct FilledRect
{
    QRectF rect;
    QColor colour;
};

// The chart, filled the way the board fills it: rows, a style per bar, calendar periods.
class Board
{
public:
    Board()
    {
        chart.resize(kSize);
        chart.SetRedraw(false);
        chart.SetRangeStart(0, DateText::format(day(0)));
        chart.SetRangeEnd(0, DateText::format(day(60)));
        chart.SetFirstVisibleDate(0, DateText::format(day(7)));
        chart.SetTickCount(0, 7); // the week timescale
        chart.SetTickStep(0, 1);
        chart.SetMajorUnit(0, 3);
        chart.SetMajorFormat(0, 11);
        chart.SetMajorFormatText(0, QStringLiteral("Week %W - %y"));
        chart.SetMinorUnit(0, 4);
        chart.SetMinorFormat(0, 3);
        chart.SetScheduleAreaColor(rgb(226, 232, 240));
        chart.SetHeaderColumnCaption(1, QStringLiteral("Service\nEngineer"));
        for (int i = 0; i < kRows; ++i) {
            // Rows are added one at a time: the count grows first, then the new last row is filled
            // in. Styles and bars below follow the same order.
            chart.SetRowCount(qint16(chart.RowCount() + 1));
            const qint16 row = chart.LastRow();
            chart.SetRow(row, QStringLiteral("Engineer %1").arg(i), 0,
                         QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("SC01"),
                         QStringLiteral("A1"), QStringLiteral("CAL"), 20, 0xFFFFFF, 0, {}, 90, false, false);
            for (int d = 0; d < 35; ++d) {
                // Qt counts Monday as 1, so 6 and 7 are the weekend. The 35 days hold 25 working
                // days, which makes 50 periods a row with the two shifts below.
                if (QDate(2026, 3, 1).addDays(d).dayOfWeek() > 5)
                    continue;
                chart.AddPeriod(0, 4, 0, DateText::format(day(d, 8)), DateText::format(day(d, 12)),
                                QStringLiteral("4.00"), 0, row, 0xFFFFFF);
                chart.AddPeriod(0, 4, 0, DateText::format(day(d, 12, 30)), DateText::format(day(d, 17)),
                                QStringLiteral("4.50"), 0, row, 0xFFFFFF);
            }
        }
        const ColorRef colours[] = {rgb(147, 197, 253), rgb(96, 165, 250), rgb(74, 222, 128), rgb(251, 146, 60)};
        // Styles 0 and 1 are not used by the bars: for the first bar the count goes to 3 and its
        // style is 2, so bar i has style i + 2.
        chart.SetStyleCount(2);
        // The fixed seed makes repeated runs of one build draw the same chart, which keeps their
        // times comparable.
        QRandomGenerator random(7);
        for (int i = 0; i < kBars; ++i) {
            chart.SetStyleCount(qint16(chart.StyleCount() + 1));
            const qint16 style = qint16(chart.StyleCount() - 1);
            const ColorRef colour = colours[i % 4];
            chart.SetBarStyle(style, QStringLiteral("Service order %1, customer site").arg(i), 60, 20, colour, 0,
                              i % 3 == 0 ? 4 : 2, 5, 14, {}, true, 0, {}, 90, false, false, i % 7 == 0 ? 3 : 0, 0,
                              colour, 60, 20, i % 11 == 0 ? 12 : 0, 0, colour, 60, 20);
            chart.SetBarCount(qint16(chart.BarCount() + 1));
            const qint16 bar = chart.LastBar();
            const GanttTime start =
                day(int(random.bounded(35)), 7 + int(random.bounded(9)), int(random.bounded(4)) * 15);
            // The length is 1800 plus 0 to 11 further steps of 1800, so from 1800 to 21 600, and a
            // finish is always later than its start.
            const GanttTime finish = start + 1800 + GanttTime(random.bounded(12)) * 1800;
            chart.AddBar(bar, qint16(i % kRows), DateText::format(start), DateText::format(finish), {}, style, bar,
                         QStringLiteral("SO%1").arg(i), {}, {}, {});
        }
        chart.SetRedraw(true);
        // A dispatcher's scrolling: three rows a wheel step, a day further every eight steps,
        // through all rows and back to the start.
        for (int k = 0; k < kFrames; ++k)
            frames.push_back(Frame{qint16((k * 3) % (kRows - 40)), day(1 + (k / 8) % 24, 0)});
    }

    // Moves the one shared chart, so whatever reads its layout or paints it afterwards sees this
    // frame until the next call.
    void show(const Frame &frame)
    {
        chart.SetRedraw(false);
        chart.SetTopRow(frame.topRow);
        chart.SetFirstVisibleDate(0, DateText::format(frame.firstVisible));
        chart.SetRedraw(true);
    }

    // The rectangles that the chart fills for one frame: background, periods, bar bodies.
    std::vector<FilledRect> rectsOf(const Frame &frame)
    {
        // The scroll has to come first, because the layout read below describes the chart's
        // current position.
        show(frame);
        const ChartLayout &layout = chart.layout();
        const ChartModel &model = chart.model();
        // The order is the painting order: the background comes first, and in each row the periods
        // come before the bars, so that later fills lie on top.
        std::vector<FilledRect> out;
        out.push_back({QRectF(QPointF(0, 0), QSizeF(kSize)), Qt::white});
        out.push_back({layout.cornerRect(), Qt::lightGray});
        out.push_back({layout.timescaleRect(), Qt::lightGray});
        // A negative first row ends the loop at once and leaves just the background and the header
        // areas.
        for (int row = layout.firstVisibleRow(); row >= 0 && row <= layout.lastVisibleRow(); ++row) {
            const int y = layout.rowY(row);
            const int height = layout.rowHeightPixels(row);
            out.push_back({QRectF(0, y, layout.rowHeaderRect().width(), height), Qt::white});
            model.forEachPeriod(row, layout.firstTime(), layout.lastTime(), [&](const Period &period) {
                // A period that runs past the visible dates is cut to the schedule area, so the
                // bare loop does not fill pixels over the row headers.
                const double left = std::max<double>(layout.scheduleRect().left(), layout.xOf(period.start));
                const double right = std::min<double>(layout.scheduleRect().right(), layout.xOf(period.finish));
                out.push_back({QRectF(left, y, right - left, height), Qt::white});
            });
            for (const qint16 index : model.barsInRow(row)) {
                const Bar &bar = model.bar(index);
                // Bars wholly outside the visible dates are dropped; one that only touches the
                // edge stays.
                if (bar.finish < layout.firstTime() || bar.start > layout.lastTime())
                    continue;
                const BarStyle &style = model.styleOf(bar.style);
                // Takes rgb()'s packing apart again: 0xFAA560 gives red 0x60 = 96, green 0xA5 =
                // 165 and blue 0xFA = 250.
                out.push_back(
                    {layout.barRect(bar, style), QColor::fromRgb(style.bodyColor & 0xFF, (style.bodyColor >> 8) & 0xFF,
                                                                 (style.bodyColor >> 16) & 0xFF)});
            }
        }
        return out;
    }

    GanttControl chart;
    std::vector<Frame> frames;
};

Board &board()
{
    // Built on the first call, from inside a benchmark, when main has already made the
    // QApplication that widgets need. The costly filling happens once and all benchmarks share the
    // result.
    static Board instance;
    return instance;
}

void BM_BareFillLoop(benchmark::State &state)
{
    // The rectangles of all 160 frames are collected outside the timed loop, so scrolling and
    // layout cost the bare loop nothing.
    std::vector<std::vector<FilledRect>> frames;
    size_t rects = 0;
    for (const Frame &frame : board().frames) {
        frames.push_back(board().rectsOf(frame));
        rects += frames.back().size();
    }
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    size_t k = 0;
    for (auto _ : state) {
        // The painter is opened and closed within the timed round, as in the chart's benchmark, so
        // both figures carry that cost.
        QPainter painter(&image);
        for (const FilledRect &fill : frames[k++ % frames.size()])
            painter.fillRect(fill.rect, fill.colour);
    }
    // An average over the prepared frames, whatever number of rounds the benchmark ran.
    state.counters["rects_per_frame"] = double(rects) / double(frames.size());
}

void BM_ChartFrame(benchmark::State &state)
{
    Board &b = board();
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    size_t k = 0;
    for (auto _ : state) {
        // Scrolling is inside the timed loop, so a chart frame's time covers moving to the
        // position as well as painting it. After the last frame the index wraps to the first.
        b.show(b.frames[k++ % b.frames.size()]);
        QPainter painter(&image);
        // An empty region asks Qt for the whole widget; empty flags leave out the window
        // background and child widgets.
        b.chart.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    }
}

void BM_HitTest(benchmark::State &state)
{
    Board &b = board();
    // All hit tests run on the first frame, with row 0 on top and day 1 as the first visible date.
    b.show(b.frames.front());
    const QRect schedule = b.chart.layout().scheduleRect();
    QRandomGenerator random(11);
    std::vector<QPoint> points;
    // The points are drawn before timing. bounded() excludes its limit, so offsets run from 0 to
    // width - 1 and stay inside the schedule area.
    for (int i = 0; i < 1024; ++i)
        points.emplace_back(schedule.left() + int(random.bounded(schedule.width())),
                            schedule.top() + int(random.bounded(schedule.height())));
    size_t k = 0;
    int hits = 0;
    for (auto _ : state) {
        qint16 bar = -1;
        const QPoint &p = points[k++ % points.size()];
        // A result above 0 counts as one hit.
        hits += b.chart.HitTest(p.x(), p.y(), bar) > 0;
        benchmark::DoNotOptimize(bar);
    }
    // By now k equals the number of rounds; the lower limit of 1 avoids dividing by zero if none
    // ran.
    state.counters["hit_share"] = double(hits) / double(std::max<size_t>(1, k));
}

// Medians of five runs: the figures are compared with each other.
BENCHMARK(BM_BareFillLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
// Its time enters no ratio, so it needs no repetitions.
BENCHMARK(BM_HitTest)->Unit(benchmark::kNanosecond);

} // namespace

// Prints the usual table, then the ratio of a chart frame to the bare fill loop.
int main(int argc, char **argv)
{
    // Must be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        // The names must match the registered functions; without a ratio nothing is printed.
        if (const auto ratio = times.ratio("BM_ChartFrame", "BM_BareFillLoop"))
            std::printf("Chart frame / bare fill loop: %.2f (goal: under 2.5)\n", *ratio);
    });
}

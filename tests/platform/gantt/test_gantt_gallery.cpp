// Renders a chart with every bar pattern, body shape and mark shape the planning board
// uses, writes it to gantt-gallery.png in the build folder for a look, and checks that
// the looks really differ from each other.
#include "tests/platform/gantt/ganttchartfixture.h"

#include <QDir>

using namespace gantt;
using namespace gantt::testing;

namespace {

// Packs red into the lowest byte, green into the next and blue above it, so rgb(147, 197, 253)
// becomes 0xFDC593. Nothing is clamped: a component outside 0 to 255 would spill into its
// neighbours.
ColorRef rgb(int r, int g, int b)
{
    return ColorRef(r | (g << 8) | (b << 16));
}

const ColorRef kFree = rgb(147, 197, 253);
const ColorRef kPlanned = rgb(96, 165, 250);
const ColorRef kReleased = rgb(74, 222, 128);
const ColorRef kCompleted = rgb(203, 213, 225);
const ColorRef kActual = rgb(251, 146, 60);
const ColorRef kPlannedActivity = rgb(139, 92, 246);
const ColorRef kNonAvailable = rgb(226, 232, 240);
const ColorRef kAvailable = rgb(255, 255, 255);
const ColorRef kTraining = rgb(254, 243, 199);

// Filled by position in the braces below, so {kPlanned, 0, 2, 3, 3} means pattern 0, shape 2 and
// mark 3 twice, with the text colour left at 0. Four fields share one integer type, so swapping
// them would compile and quietly change the pictures.
struct Look
{
    ColorRef color = kPlanned;
    qint16 pattern = 0;
    qint16 shape = 2;
    qint16 firstMark = 0;
    qint16 secondMark = 0;
    ColorRef textColor = 0;
};

class Gallery
{
public:
    // Keeps only a reference, so the chart has to outlive the gallery; the render functions get
    // this by declaring the chart first.
    explicit Gallery(GanttControl &chart) : m_chart(chart) { }

    void row(const QString &name, const QString &code, const QString &centre)
    {
        m_chart.SetRowCount(qint16(m_chart.RowCount() + 1));
        m_chart.SetRow(m_chart.LastRow(), name, 0, code, centre, QStringLiteral("North"), QStringLiteral("CAL-01"), 20,
                       rgb(255, 255, 255), 0, {}, 90, false, false);
    }

    void workingDay(qint16 row, bool training = false)
    {
        // The two periods leave 12:30 to 13:00 uncovered as a lunch gap; the training flag
        // recolours only the afternoon one.
        m_chart.AddPeriod(0, 4, 0, text(at(2, 8)), text(at(2, 12, 30)), QStringLiteral("4.50"), 0, row, kAvailable);
        m_chart.AddPeriod(0, 4, 0, text(at(2, 13)), text(at(2, 17)), QStringLiteral("4.00"), 0, row,
                          training ? kTraining : kAvailable);
    }

    // Appends a style and then a bar that uses it, so no two bars made here share a style and one
    // look can't alter another. Both counts grow first, and the new last index is then filled.
    // Returns the new bar's index.
    qint16 bar(qint16 row, GanttTime start, GanttTime finish, const QString &caption, const Look &look)
    {
        m_chart.SetStyleCount(qint16(m_chart.StyleCount() + 1));
        const qint16 style = qint16(m_chart.StyleCount() - 1);
        m_chart.SetBarStyle(style, caption, 60, 20, look.color, look.pattern, look.shape, 5, 14, {}, true,
                            look.textColor, {}, 90, false, false, look.firstMark, 0, look.color, 60, 20,
                            look.secondMark, 0, look.color, 60, 20);
        m_chart.SetBarCount(qint16(m_chart.BarCount() + 1));
        const qint16 bar = m_chart.LastBar();
        m_chart.AddBar(bar, row, text(start), text(finish), {}, style, bar, caption, {}, caption, {});
        return bar;
    }

private:
    GanttControl &m_chart;
};

// Leaves redrawing switched off while rows and bars are added; each caller has to turn it on again
// before it grabs the picture.
void setUpChart(GanttControl &chart, int width, int height)
{
    chart.resize(width, height);
    chart.SetRedraw(false);
    chart.SetRangeStart(0, text(at(1, 0)));
    chart.SetRangeEnd(0, text(at(31, 0)));
    // With hours as the minor unit, 12 ticks of one step show 07:00 to 19:00, which holds the
    // working day of 08:00 to 17:00 with room on both sides.
    chart.SetFirstVisibleDate(0, text(at(2, 7)));
    chart.SetTickCount(0, 12);
    chart.SetTickStep(0, 1);
    chart.SetMajorUnit(0, 4);
    chart.SetMajorFormat(0, 4);
    chart.SetMinorUnit(0, 5);
    chart.SetMinorFormat(0, 7);
    chart.SetStyleCount(2);
    chart.SetScheduleAreaColor(kNonAvailable);
    chart.SetHeaderColumnCaption(1, QStringLiteral("Service\nEngineer"));
    chart.SetHeaderColumnCaption(2, QStringLiteral("Employee\nCode"));
    chart.SetHeaderColumnCaption(3, QStringLiteral("Service\nCenter"));
    chart.SetHeaderColumnVisible(4, false);
    chart.SetHeaderColumnVisible(5, false);
    chart.SetHeaderColumnWidth(1, 150);
    chart.SetHeaderColumnWidth(2, 80);
    chart.SetHeaderColumnWidth(3, 80);
}

QImage renderGallery()
{
    GanttControl chart;
    setUpChart(chart, 1500, 640);
    Gallery gallery(chart);

    // A working board: calendars, orders in their status colours, symbols, a selection.
    const char *names[] = {"Anna de Vries", "Bram Jansen", "Chloé Martin", "Daan Bakker", "Eva Visser"};
    // The loop index doubles as the row index, which holds because the chart starts with no rows.
    // Row 3 alone gets the training afternoon.
    for (int i = 0; i < 5; ++i) {
        gallery.row(QString::fromUtf8(names[i]), QStringLiteral("E%1").arg(101 + i), QStringLiteral("SC-AMS"));
        gallery.workingDay(qint16(i), i == 3);
    }
    gallery.bar(0, at(2, 8), at(2, 10, 30), QStringLiteral("Boiler service, Keizersgracht"), {kReleased, 0, 2});
    gallery.bar(0, at(2, 11), at(2, 12, 15), QStringLiteral("Inspection"), {kPlanned, 0, 2, 3, 3});
    gallery.bar(0, at(2, 13, 30), at(2, 16), QStringLiteral("Repair pump P-200"), {kFree, 7, 2});
    gallery.bar(1, at(2, 8, 15), at(2, 11, 45), QStringLiteral("Installation heat pump"), {kActual, 0, 4});
    gallery.bar(1, at(2, 13), at(2, 14, 30), QStringLiteral("Emergency: leak"), {kReleased, 11, 2, 6, 5});
    gallery.bar(2, at(2, 9), at(2, 12), QStringLiteral("Preventive maintenance"),
                {kPlannedActivity, 0, 0, 0, 0, 0xFFFFFF});
    gallery.bar(2, at(2, 14), at(2, 16, 30), QStringLiteral("Calibration"), {kCompleted, 0, 4, 11, 12});
    gallery.bar(3, at(2, 8, 30), at(2, 10), QStringLiteral("Blocked order"), {kPlanned, 0, 4, 13, 14});
    gallery.bar(3, at(2, 10), at(2, 10), QStringLiteral("Zero length"), {kFree, 0, 2});
    gallery.bar(4, at(2, 7, 30), at(2, 9), QStringLiteral("Flashing"), {kFree, 4, 2});
    gallery.bar(4, at(2, 10), at(2, 15), QStringLiteral("Long job across lunch"), {kPlanned, 6, 2, 4, 4});

    // One row per look, named in the row header.
    struct Showcase
    {
        const char *title;
        std::vector<std::pair<const char *, Look>> looks;
    };
    const Showcase showcases[] = {
        {"Patterns",
         {{"0 plain", {kPlanned, 0, 0}},
          {"6 shading", {kPlanned, 6, 0}},
          {"7 flash", {kPlanned, 7, 0}},
          {"11 selected", {kPlanned, 11, 0}},
          {"4 selected flash", {kPlanned, 4, 0}}}},
        {"Shapes", {{"shape 0", {kReleased, 0, 0}}, {"shape 2", {kReleased, 0, 2}}, {"shape 4", {kReleased, 0, 4}}}},
        {"Marks 3 4 5 6",
         {{"3", {kActual, 0, 0, 3, 3}},
          {"4", {kActual, 0, 0, 4, 4}},
          {"5", {kActual, 0, 0, 5, 5}},
          {"6", {kActual, 0, 0, 6, 6}}}},
        {"Marks 11 12 13 14",
         {{"11", {kActual, 0, 0, 11, 11}},
          {"12", {kActual, 0, 0, 12, 12}},
          {"13", {kActual, 0, 0, 13, 13}},
          {"14", {kActual, 0, 0, 14, 14}}}},
    };
    for (const Showcase &showcase : showcases) {
        gallery.row(QString::fromLatin1(showcase.title), {}, {});
        const qint16 row = chart.LastRow();
        gallery.workingDay(row);
        GanttTime start = at(2, 7, 30);
        // The looks of a row share ten hours from 07:30: five get 7200 seconds each, four get 9000
        // and three 12000. Each list needs at least one look because its size is the divisor.
        const GanttTime length = GanttTime(10 * 3600 / showcase.looks.size());
        for (const auto &[caption, look] : showcase.looks) {
            // The bar fills seven tenths of its slot, 5040 of 7200 seconds with five looks, so
            // neighbouring bars stay apart.
            gallery.bar(row, start, start + length * 7 / 10, QString::fromLatin1(caption), look);
            start += length;
        }
    }
    chart.SetRedraw(true);
    chart.show();
    return chart.grab().toImage();
}

// A week of a busier board, as the week timescale shows it.
QImage renderWeek()
{
    GanttControl chart;
    setUpChart(chart, 1500, 520);
    // Replaces the day view from setUpChart(): seven one-day ticks from midnight on the 1st end at
    // midnight on the 8th.
    chart.SetFirstVisibleDate(0, text(at(1, 0)));
    chart.SetTickCount(0, 7);
    chart.SetTickStep(0, 1);
    chart.SetMajorUnit(0, 3);
    chart.SetMajorFormat(0, 11);
    chart.SetMajorFormatText(0, QStringLiteral("Week %W - %y"));
    chart.SetMinorUnit(0, 4);
    chart.SetMinorFormat(0, 3);
    Gallery gallery(chart);
    const Look looks[] = {{kReleased, 0, 2}, {kPlanned, 0, 2, 3, 3}, {kFree, 0, 2},
                          {kActual, 0, 4},   {kCompleted, 0, 4},     {kPlannedActivity, 0, 0, 0, 0, 0xFFFFFF}};
    for (int i = 0; i < 16; ++i) {
        gallery.row(QStringLiteral("Engineer %1").arg(i + 1), QStringLiteral("E%1").arg(201 + i),
                    QStringLiteral("SC-RTM"));
        const qint16 row = chart.LastRow();
        for (int day = 2; day <= 6; ++day) {
            chart.AddPeriod(0, 4, 0, text(at(day, 8)), text(at(day, 17)), QStringLiteral("8.00"), 0, row,
                            day == 4 && i % 5 == 0 ? kTraining : kAvailable);
            // Bars start at 8 to 11 o'clock and last 2 to 5 hours, so the latest finish is 16:00,
            // inside the period. With i = 0 and day = 3 the start is 8 + 3 = 11 and the finish 11
            // + 2 + 3 = 16.
            const int start = 8 + (i * 3 + day) % 4;
            gallery.bar(row, at(day, start), at(day, start + 2 + (i + day) % 4),
                        QStringLiteral("Order %1").arg(4000 + i * 10 + day), looks[(i + day) % 6]);
        }
    }
    chart.SetRedraw(true);
    chart.show();
    return chart.grab().toImage();
}

// A lone bar of one look, cropped around its body and marks.
QImage renderLook(const Look &look)
{
    GanttControl chart;
    setUpChart(chart, 700, 160);
    Gallery gallery(chart);
    gallery.row(QStringLiteral("row"), {}, {});
    // The caption stays empty, so no text adds to the pixel differences.
    gallery.bar(0, at(2, 9), at(2, 13), {}, look);
    chart.SetRedraw(true);
    const QRectF band = chart.layout().bandRect(0);
    // The crop takes 14 pixels beyond each end of the bar, hence 28 more in width, so that marks
    // reaching past the body are compared too. Vertically it is the whole band of row 0.
    const QRect crop(int(chart.layout().xOf(at(2, 9))) - 14, int(band.top()),
                     int(chart.layout().xOf(at(2, 13)) - chart.layout().xOf(at(2, 9))) + 28, int(band.height()));
    return chart.grab().toImage().copy(crop);
}

// Compares only the area both images share, so a difference in size alone counts as nothing and an
// empty image gives 0. Any change in a pixel's value counts, however small.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

// Renders each look once and then compares each pair once, so nine looks give 36 comparisons. The
// int beside each look serves only as its label in the failure message.
void expectAllDifferent(const std::vector<std::pair<int, Look>> &looks, int minimum)
{
    std::vector<QImage> images;
    for (const auto &look : looks)
        images.push_back(renderLook(look.second));
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GE(differingPixels(images[i], images[j]), minimum) << looks[i].first << " vs " << looks[j].first;
}

} // namespace

TEST(GanttGallery, WritesThePicture)
{
    ensureApplication();
    const QImage image = renderGallery();
    const QString folder = qEnvironmentVariable("VTX_BINARY_DIR", QDir::currentPath());
    const QString path = QDir(folder).filePath(QStringLiteral("gantt-gallery.png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    const QString week = QDir(folder).filePath(QStringLiteral("gantt-gallery-week.png"));
    ASSERT_TRUE(renderWeek().save(week)) << week.toStdString();
}

TEST(GanttGallery, EveryPatternLooksDifferent)
{
    ensureApplication();
    // Colour, shape and marks stay fixed and only the pattern varies, so the 150 or more differing
    // pixels per pair must come from the pattern.
    expectAllDifferent({{0, {kPlanned, 0, 0}},
                        {6, {kPlanned, 6, 0}},
                        {7, {kPlanned, 7, 0}},
                        {11, {kPlanned, 11, 0}},
                        {4, {kPlanned, 4, 0}}},
                       150);
}

TEST(GanttGallery, EveryShapeLooksDifferent)
{
    ensureApplication();
    expectAllDifferent({{0, {kReleased, 0, 0}}, {2, {kReleased, 0, 2}}, {4, {kReleased, 0, 4}}}, 20);
}

TEST(GanttGallery, EveryMarkLooksDifferent)
{
    ensureApplication();
    std::vector<std::pair<int, Look>> looks;
    // The loop value goes into the first mark, despite its name, and the second mark stays 0. The
    // leading 0 adds a bar with the default mark, so a mark that draws just like the default fails
    // too.
    for (const qint16 shape : {0, 3, 4, 5, 6, 11, 12, 13, 14})
        looks.push_back({shape, {kActual, 0, 0, shape, 0}});
    expectAllDifferent(looks, 12);
}

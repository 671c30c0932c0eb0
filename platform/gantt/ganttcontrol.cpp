/*
 * Shows rows with time bars and periods on a scrolling timescale, lets the user move and stretch
 * bars, and tells the host about it by signals. Setters write to the model, the timescale, the
 * header columns or the scene; where the chart must follow, they go through changed(), which drops
 * the cached layout and, with redraw on, syncs the scroll bars and repaints. ensureLayout()
 * rebuilds the layout on demand and has to run before m_layout is read. A mouse press is only
 * noted in m_press; moving the pointer turns it into a resize or a bar gesture, which the release
 * commits.
 */
#include "platform/gantt/ganttcontrol.h"

#include <QApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace gantt {

namespace {

// There is one timescale, index 0. For another index the getters return an empty text or -1 and
// the setters do nothing.
bool isTimescaleIndex(qint16 index)
{
    return index == 0;
}
// The host numbers header columns from 1 to 5 while they are stored from 0, so column 1 is
// m_headerColumns[0]. Check the number before subtracting one.
bool isHeaderColumn(qint16 column)
{
    return column >= 1 && column <= 5;
}
// Bar-table columns run from 0 to 6 and index m_barColumns directly, unlike the header columns.
bool isBarColumn(qint16 column)
{
    return column >= 0 && column <= 6;
}
// Pixels on either side of a row or column border within which the pointer still grabs it.
constexpr int kBorderGrip = 3;

} // namespace

GanttControl::GanttControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, so neither the cursor
    // shape nor the MouseMove signal would follow a free pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt does not clear the background first, so paintEvent() has to cover the whole widget
    // itself, corners included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timeBar = new QScrollBar(Qt::Horizontal, this);
    m_rowBar = new QScrollBar(Qt::Vertical, this);
    connect(m_timeBar, &QScrollBar::actionTriggered, this, &GanttControl::onTimeScrollAction);
    connect(m_timeBar, &QScrollBar::sliderReleased, this, &GanttControl::onTimeSliderReleased);
    // Only a change made on the bar itself may set the top row. syncScrollBars() raises the flag
    // while it sets range and value, which would otherwise feed back into m_topRow.
    connect(m_rowBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncingScrollBars)
            return;
        m_topRow = value;
        m_layoutValid = false;
        update();
    });
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(50);
    connect(m_autoScroll, &QTimer::timeout, this, &GanttControl::autoScrollStep);
    m_headerColumns[0].width = 170;
    resize(800, 400);
}

GanttControl::~GanttControl() = default;

// ---------------------------------------------------------------------------------------
// Repainting and geometry

void GanttControl::rowsChanged()
{
    // rowsVersion goes up when the row count, the look or height of rows, their cells or the
    // header columns change. Setters for bars, styles and the timescale call changed() directly
    // and leave the number alone.
    ++m_scene.rowsVersion;
    changed();
}

// With redraw off the layout is only marked stale, so a host can fill in many bars without a
// layout run and repaint for each. SetRedraw(true) catches up with a single call.
void GanttControl::changed()
{
    m_layoutValid = false;
    if (m_redraw) {
        syncScrollBars();
        update();
    }
}

void GanttControl::SetRedraw(bool on)
{
    m_redraw = on;
    if (on)
        changed();
}

int GanttControl::headerHeight() const
{
    const int line = fontMetrics().height();
    return std::max(2 * (line + 8), 2 * line + 14);
}

// Rebuilds m_layout only when something has changed since the last run. Call it again after
// emitting a signal if the layout is still needed, because a handler may have changed the model.
void GanttControl::ensureLayout()
{
    if (m_layoutValid)
        return;
    ChartLayout::Metrics metrics;
    const int scrollBarExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Room for both scroll bars is set aside whether or not there is anything to scroll. The max
    // keeps a widget narrower than a scroll bar from getting a negative size.
    metrics.size = QSize(std::max(0, width() - scrollBarExtent), std::max(0, height() - scrollBarExtent));
    metrics.headerHeight = headerHeight();
    // Row heights are held in points of 1/72 inch. At 96 dpi a point is 1.33 pixels, so 15 points
    // come to 20 pixels.
    metrics.pixelsPerPoint = logicalDpiY() / 72.0;
    metrics.topRow = m_topRow;
    m_layout.update(m_model, m_timescale, m_headerColumns, metrics);
    // The top row is read back from the layout, so that scroll bar, paging and drawing agree on
    // the row that is really first.
    m_topRow = m_layout.firstVisibleRow();
    m_layoutValid = true;
    placeScrollBars();
}

const ChartLayout &GanttControl::layout()
{
    ensureLayout();
    return m_layout;
}

// Needs the layout that ensureLayout() has just updated. The row bar starts below the timescale
// and the time bar right of the row header, so both follow when the header columns change width.
void GanttControl::placeScrollBars()
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect schedule = m_layout.scheduleRect();
    m_rowBar->setGeometry(width() - extent, schedule.top(), extent, std::max(0, height() - extent - schedule.top()));
    m_timeBar->setGeometry(schedule.left(), height() - extent, std::max(0, width() - extent - schedule.left()), extent);
}

void GanttControl::syncScrollBars()
{
    ensureLayout();
    m_syncingScrollBars = true;
    const GanttTime origin = m_timescale.scrollMinimum();
    // GanttTime counts seconds but QScrollBar takes int, so the time bar works in minutes from the
    // scroll minimum: a range of two days is 2880 steps. The clamp keeps far-off dates from
    // overflowing.
    const auto minutes = [origin](GanttTime t) {
        return int(std::clamp<GanttTime>((t - origin) / 60, 0, INT_MAX / 2));
    };
    m_timeBar->setRange(0, minutes(m_timescale.scrollMaximum()));
    m_timeBar->setPageStep(std::max(1, int(m_timescale.visibleSpan() / 60)));
    m_timeBar->setSingleStep(std::max(1, int(m_timescale.minorTickLength(m_timescale.firstVisible()) / 60)));
    m_timeBar->setValue(minutes(m_timescale.firstVisible()));

    const int rows = m_model.rowCount();
    int fitting = 0;
    // Counts from the last row upwards how many rows fit, so that scrolling ends with the last row
    // at the bottom. With 50 rows of 20 pixels in an area of 400, 20 fit and the largest value is
    // 30. Rows may differ in height, so a division would not do.
    for (int row = rows - 1, used = 0; row >= 0; --row) {
        used += m_layout.rowHeightPixels(row);
        if (used > m_layout.scheduleRect().height())
            break;
        ++fitting;
    }
    m_rowBar->setRange(0, std::max(0, rows - fitting));
    m_rowBar->setPageStep(std::max(1, m_layout.rowsFittingFrom(m_topRow)));
    m_rowBar->setValue(m_topRow);
    m_syncingScrollBars = false;
}

void GanttControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layoutValid = false;
    syncScrollBars();
}

void GanttControl::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    const QDateTime now = QDateTime::currentDateTime();
    m_scene.now = toGanttTime(now.date(), now.time());
    // Rows may have been removed since the selection was made. An index past the end becomes -1,
    // no selection, before the painter sees it.
    m_scene.selectedRow = m_scene.selectedRow < m_model.rowCount() ? m_scene.selectedRow : -1;
    m_painter.paint(painter, m_model, m_timescale, m_layout, m_headerColumns, m_scene, font());
    // The corner between the row header and the scroll bars.
    const QRect schedule = m_layout.scheduleRect();
    // QRect::right() and bottom() give the last pixel inside the rectangle, hence the +1 and -1 in
    // these fills.
    painter.fillRect(QRect(0, schedule.bottom() + 1, schedule.left(), height() - schedule.bottom() - 1),
                     toQColor(m_scene.rowHeaderColor));
    painter.fillRect(QRect(schedule.right() + 1, 0, width() - schedule.right() - 1, schedule.top()),
                     toQColor(m_scene.timescaleColor));
    painter.fillRect(QRect(schedule.right() + 1, schedule.bottom() + 1, width() - schedule.right() - 1,
                           height() - schedule.bottom() - 1),
                     palette().window());
}

// Draws one page with a layout and painter of its own, so the widget's scroll position and cached
// layout stay as they are. Returns the number of rows drawn, which the caller adds to topRow for
// the next page: if a call with 0 returns 25, the next one passes 25. At or past the end of the
// rows it returns 0.
int GanttControl::PaintPage(QPainter &painter, QSize size, int topRow) const
{
    ChartLayout::Metrics metrics;
    metrics.size = size;
    metrics.headerHeight = headerHeight();
    metrics.pixelsPerPoint = logicalDpiY() / 72.0;
    metrics.topRow = topRow;
    ChartLayout page;
    page.update(m_model, m_timescale, m_headerColumns, metrics);
    const int rows = topRow < m_model.rowCount() ? page.rowsFittingFrom(topRow) : 0;
    if (rows > 0) {
        // The page ends below its last whole row: no row is cut in two.
        const int last = topRow + rows - 1;
        metrics.size.setHeight(std::min(size.height(), page.rowY(last) + page.rowHeightPixels(last)));
        page.update(m_model, m_timescale, m_headerColumns, metrics);
    }
    // Selection, drag ghost and drop mark belong to the screen. They are removed from a copy of
    // the scene, so printing does not disturb a selection or drag in progress.
    ChartScene scene = m_scene;
    scene.selectionMarked = false;
    scene.selectedRow = -1;
    scene.ghost = {};
    scene.dropRow = -1;
    const QDateTime now = QDateTime::currentDateTime();
    scene.now = toGanttTime(now.date(), now.time());
    ChartPainter printer;
    printer.setPrinting(metrics.pixelsPerPoint);
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), metrics.size));
    printer.paint(painter, m_model, m_timescale, page, m_headerColumns, scene, font());
    painter.restore();
    return rows;
}

// ---------------------------------------------------------------------------------------
// Timescale

void GanttControl::SetFirstDayOfWeek(qint16 day)
{
    m_timescale.setFirstDayOfWeek(day);
    changed();
}

void GanttControl::SetWeekSetting(qint16 setting)
{
    m_timescale.setWeekSetting(setting);
    changed();
}

QString GanttControl::RangeStart(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? DateText::format(m_timescale.rangeStart()) : QString();
}

void GanttControl::SetRangeStart(qint16 timescale, const QString &date)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setRangeStart(DateText::parse(date));
    changed();
}

QString GanttControl::RangeEnd(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? DateText::format(m_timescale.rangeEnd()) : QString();
}

void GanttControl::SetRangeEnd(qint16 timescale, const QString &date)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setRangeEnd(DateText::parse(date));
    changed();
}

QString GanttControl::FirstVisibleDate(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? DateText::format(m_timescale.firstVisible()) : QString();
}

void GanttControl::SetFirstVisibleDate(qint16 timescale, const QString &date)
{
    if (!isTimescaleIndex(timescale))
        return;
    // Moves the chart without RangeMoved, which comes only from scrollTime() and the release of
    // the slider. A host can therefore call this from its RangeMoved handler without starting a
    // loop.
    m_timescale.setFirstVisible(DateText::parse(date));
    changed();
}

QString GanttControl::LastVisibleDate(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? DateText::format(m_timescale.lastVisible()) : QString();
}

qint16 GanttControl::TickCount(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? qint16(m_timescale.tickCount()) : qint16(-1);
}

void GanttControl::SetTickCount(qint16 timescale, qint16 count)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setTickCount(count);
    changed();
}

qint16 GanttControl::TickStep(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? qint16(m_timescale.tickStep()) : qint16(-1);
}

void GanttControl::SetTickStep(qint16 timescale, qint16 step)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setTickStep(step);
    changed();
}

qint16 GanttControl::MajorUnit(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? qint16(m_timescale.majorUnit()) : qint16(-1);
}

void GanttControl::SetMajorUnit(qint16 timescale, qint16 unit)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setMajorUnit(unit);
    changed();
}

qint16 GanttControl::MajorFormat(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? qint16(m_timescale.majorFormat()) : qint16(-1);
}

void GanttControl::SetMajorFormat(qint16 timescale, qint16 format)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setMajorFormat(format);
    changed();
}

QString GanttControl::MajorFormatText(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? m_timescale.majorFormatText() : QString();
}

void GanttControl::SetMajorFormatText(qint16 timescale, const QString &text)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setMajorFormatText(text);
    changed();
}

qint16 GanttControl::MinorUnit(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? qint16(m_timescale.minorUnit()) : qint16(-1);
}

void GanttControl::SetMinorUnit(qint16 timescale, qint16 unit)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setMinorUnit(unit);
    changed();
}

qint16 GanttControl::MinorFormat(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? qint16(m_timescale.minorFormat()) : qint16(-1);
}

void GanttControl::SetMinorFormat(qint16 timescale, qint16 format)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_timescale.setMinorFormat(format);
    changed();
}

// The target is first held within the scroll range; if the chart is already there, nothing is
// redrawn or reported. kind is passed on in RangeMoved, and a negative kind moves the chart
// without a signal.
void GanttControl::scrollTime(GanttTime newFirst, int kind)
{
    newFirst = std::clamp(newFirst, m_timescale.scrollMinimum(), m_timescale.scrollMaximum());
    if (newFirst == m_timescale.firstVisible())
        return;
    m_timescale.setFirstVisible(newFirst);
    changed();
    if (kind >= 0)
        emit RangeMoved(DateText::format(newFirst), 0, qint16(kind));
}

// Replaces the scroll bar's own steps, which are in minutes, by units of the timescale: with 12
// ticks of step 2 a page is 24 minor units. The kind reported is 0 or 1 for a step back or
// forward, 2 or 3 for a page back or forward, and 4 for other moves.
void GanttControl::onTimeScrollAction(int action)
{
    const GanttTime first = m_timescale.firstVisible();
    const TimeUnit unit = m_timescale.minorUnit();
    const int step = m_timescale.tickStep();
    const qint64 page = qint64(m_timescale.tickCount()) * step;
    GanttTime target = first;
    int kind = 4;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        target = addUnits(first, unit, -step);
        kind = 0;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        target = addUnits(first, unit, step);
        kind = 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        target = addUnits(first, unit, -page);
        kind = 2;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        target = addUnits(first, unit, page);
        kind = 3;
        break;
    case QAbstractSlider::SliderToMinimum: target = m_timescale.scrollMinimum(); break;
    case QAbstractSlider::SliderToMaximum: target = m_timescale.scrollMaximum(); break;
    case QAbstractSlider::SliderMove:
        // The slider position is in minutes from the scroll minimum. It is taken to the start of
        // its minor unit, so a dragged chart moves unit by unit.
        target = startOfUnit(m_timescale.scrollMinimum() + GanttTime(m_timeBar->sliderPosition()) * 60, unit,
                             m_timescale.qtFirstDayOfWeek());
        // While the thumb is dragged the chart follows; the move is reported on release.
        if (m_timeBar->isSliderDown())
            kind = -1;
        break;
    default: return;
    }
    scrollTime(target, kind);
    // Qt sends actionTriggered before it turns the slider position into the value. Writing the
    // position here replaces the one Qt worked out, so the thumb stands at the time really shown.
    m_timeBar->setSliderPosition(int((m_timescale.firstVisible() - m_timescale.scrollMinimum()) / 60));
}

void GanttControl::onTimeSliderReleased()
{
    emit RangeMoved(DateText::format(m_timescale.firstVisible()), 0, 4);
}

// ---------------------------------------------------------------------------------------
// Colours and columns

void GanttControl::SetRowHeaderColor(ColorRef color)
{
    m_scene.rowHeaderColor = color;
    changed();
}

void GanttControl::SetRowAreaColor(ColorRef color)
{
    m_scene.rowAreaColor = color;
    changed();
}

void GanttControl::SetScheduleAreaColor(ColorRef color)
{
    m_scene.scheduleAreaColor = color;
    changed();
}

ColorRef GanttControl::TimescaleColor(qint16 timescale) const
{
    return isTimescaleIndex(timescale) ? m_scene.timescaleColor : ColorRef(-1);
}

void GanttControl::SetTimescaleColor(qint16 timescale, ColorRef color)
{
    if (!isTimescaleIndex(timescale))
        return;
    m_scene.timescaleColor = color;
    changed();
}

QString GanttControl::HeaderColumnCaption(qint16 column) const
{
    return isHeaderColumn(column) ? m_headerColumns[size_t(column - 1)].caption : QString();
}

void GanttControl::SetHeaderColumnCaption(qint16 column, const QString &caption)
{
    if (!isHeaderColumn(column))
        return;
    m_headerColumns[size_t(column - 1)].caption = caption;
    rowsChanged();
}

qint16 GanttControl::HeaderColumnWidth(qint16 column) const
{
    return isHeaderColumn(column) ? qint16(m_headerColumns[size_t(column - 1)].width) : qint16(-1);
}

void GanttControl::SetHeaderColumnWidth(qint16 column, qint16 width)
{
    // Width 0 is allowed and leaves the column without a border to drag, since columnBorderAt()
    // passes over columns that take no space.
    if (!isHeaderColumn(column) || width < 0)
        return;
    m_headerColumns[size_t(column - 1)].width = width;
    rowsChanged();
}

bool GanttControl::HeaderColumnVisible(qint16 column) const
{
    return isHeaderColumn(column) && m_headerColumns[size_t(column - 1)].visible;
}

void GanttControl::SetHeaderColumnVisible(qint16 column, bool visible)
{
    if (!isHeaderColumn(column))
        return;
    m_headerColumns[size_t(column - 1)].visible = visible;
    rowsChanged();
}

QString GanttControl::BarColumnCaption(qint16 column) const
{
    return isBarColumn(column) ? m_barColumns[size_t(column)].caption : QString();
}

void GanttControl::SetBarColumnCaption(qint16 column, const QString &caption)
{
    // BarColumnText() reads the bar-table columns when it is called, so their setters trigger
    // neither a layout run nor a repaint.
    if (isBarColumn(column))
        m_barColumns[size_t(column)].caption = caption;
}

qint16 GanttControl::BarColumnKind(qint16 column) const
{
    return isBarColumn(column) ? qint16(m_barColumns[size_t(column)].kind) : qint16(-1);
}

void GanttControl::SetBarColumnKind(qint16 column, qint16 kind)
{
    if (isBarColumn(column))
        m_barColumns[size_t(column)].kind = kind;
}

QString GanttControl::BarColumnFormat(qint16 column) const
{
    return isBarColumn(column) ? m_barColumns[size_t(column)].format : QString();
}

void GanttControl::SetBarColumnFormat(qint16 column, const QString &format)
{
    if (isBarColumn(column))
        m_barColumns[size_t(column)].format = format;
}

bool GanttControl::BarColumnVisible(qint16 column) const
{
    return isBarColumn(column) && m_barColumns[size_t(column)].visible;
}

void GanttControl::SetBarColumnVisible(qint16 column, bool visible)
{
    if (isBarColumn(column))
        m_barColumns[size_t(column)].visible = visible;
}

QString GanttControl::BarColumnText(qint16 bar, qint16 column) const
{
    return isBarColumn(column) ? m_model.barColumnText(bar, m_barColumns[size_t(column)], column) : QString();
}

// ---------------------------------------------------------------------------------------
// Rows

void GanttControl::SetRowCount(qint16 count)
{
    m_model.setRowCount(count);
    rowsChanged();
}

void GanttControl::SetRow(qint16 row, const QString &text1, qint16 picture, const QString &text2, const QString &text3,
                          const QString &text4, const QString &text5, qint16 height, ColorRef color, ColorRef textColor,
                          const QString &fontFace, qint16 fontSize, bool bold, bool italic)
{
    // Overwrites the texts, picture, colours and font together, so an empty text clears its cell.
    // Only a height of 0 or less keeps the present value, and the bar percent is not touched.
    Row *r = m_model.rowForWrite(row);
    if (!r)
        return;
    r->cells = {text1, text2, text3, text4, text5};
    r->picture = picture;
    if (height > 0)
        r->heightPoints = height;
    r->color = color;
    r->textColor = textColor;
    r->fontFace = fontFace;
    r->fontSize = fontSize;
    r->bold = bold;
    r->italic = italic;
    rowsChanged();
}

void GanttControl::ClearRows()
{
    m_model.clearRows();
    // Top row and selected row point into the rows just removed, so they have to be reset with
    // them.
    m_topRow = 0;
    m_scene.selectedRow = -1;
    rowsChanged();
}

void GanttControl::SetTopRow(qint16 row)
{
    if (!m_model.isRow(row))
        return;
    m_topRow = row;
    changed();
}

QString GanttControl::rowCell(qint16 row, int cell) const
{
    // cell counts from 0 and, unlike row, is not checked here; the caller must keep it within the
    // row's five texts.
    return m_model.isRow(row) ? m_model.row(row).cells[size_t(cell)] : QString();
}

void GanttControl::setRowCell(qint16 row, int cell, const QString &text)
{
    if (Row *r = m_model.rowForWrite(row)) {
        r->cells[size_t(cell)] = text;
        rowsChanged();
    }
}

qint16 GanttControl::RowBarPercent(qint16 row) const
{
    return m_model.isRow(row) ? qint16(m_model.row(row).barPercent) : qint16(-1);
}

void GanttControl::SetRowBarPercent(qint16 row, qint16 percent)
{
    Row *r = m_model.rowForWrite(row);
    if (!r || percent <= 0)
        return;
    // Values above 100 are cut to 100, while zero and below are refused and keep the old
    // percentage. The row keeps its height and texts, hence changed() and not rowsChanged().
    r->barPercent = std::min<int>(percent, 100);
    changed();
}

qint16 GanttControl::RowHeight(qint16 row) const
{
    return m_model.isRow(row) ? qint16(m_model.row(row).heightPoints) : qint16(-1);
}

void GanttControl::SetRowHeight(qint16 row, qint16 points)
{
    Row *r = m_model.rowForWrite(row);
    if (!r || points <= 0)
        return;
    r->heightPoints = points;
    rowsChanged();
}

// ---------------------------------------------------------------------------------------
// Bars

void GanttControl::ResetChart()
{
    // The gesture is ended while its bar still exists, so a handler of ActionAborted can still
    // read that bar. Bars and styles are both emptied; the rows stay.
    abortGesture();
    m_model.setBarCount(0);
    m_model.setStyleCount(0);
    m_selectedBar = -1;
    changed();
}

void GanttControl::SetBarCount(qint16 count)
{
    // Shrinking may remove the bar being dragged: a count of 5 aborts a drag of bar 5 or above,
    // before that bar is gone. A drag of bar 4 goes on.
    if (count < m_model.barCount() && m_gesture.active() && m_gesture.bar() >= count)
        abortGesture();
    m_model.setBarCount(count);
    if (m_selectedBar >= m_model.barCount())
        m_selectedBar = -1;
    changed();
}

void GanttControl::AddBar(qint16 bar, qint16 row, const QString &start, const QString &finish, const QString &text,
                          qint16 style, qint16 tag, const QString &key1, const QString &key2, const QString &key3,
                          const QString &key4)
{
    Bar *b = m_model.barForWrite(bar);
    if (!b)
        return;
    // A finish before the start is moved to the start, so 10:00 to 09:00 becomes a bar of no
    // length at 10:00. If either time is kNoTime the two are not compared.
    b->start = DateText::parse(start);
    b->finish = DateText::parse(finish);
    if (b->start != kNoTime && b->finish != kNoTime && b->finish < b->start)
        b->finish = b->start;
    b->text = text;
    b->style = style;
    b->tag = tag;
    b->keys = {key1, key2, key3, key4};
    // The row is handed to the model instead of being written into b, as in SetBarRow() and
    // finishGesture(); the model also answers which bars a row holds.
    m_model.setBarRow(bar, row);
    changed();
}

qint16 GanttControl::NextBarInRow(qint16 row, qint16 bar) const
{
    return qint16(m_model.nextBarInRow(row, bar));
}

qint16 GanttControl::BarRow(qint16 bar) const
{
    return m_model.isBar(bar) ? m_model.bar(bar).row : qint16(-1);
}

void GanttControl::SetBarRow(qint16 bar, qint16 row)
{
    if (!m_model.isBar(bar) || row < 0)
        return;
    m_model.setBarRow(bar, row);
    changed();
}

QString GanttControl::BarStart(qint16 bar) const
{
    return m_model.isBar(bar) ? DateText::format(m_model.bar(bar).start) : QString();
}

void GanttControl::SetBarStart(qint16 bar, const QString &date)
{
    Bar *b = m_model.barForWrite(bar);
    const GanttTime time = DateText::parse(date);
    // A text that gives no time leaves the old start in place, whereas AddBar() stores kNoTime.
    if (!b || time == kNoTime)
        return;
    b->start = time;
    changed();
}

QString GanttControl::BarFinish(qint16 bar) const
{
    return m_model.isBar(bar) ? DateText::format(m_model.bar(bar).finish) : QString();
}

void GanttControl::SetBarFinish(qint16 bar, const QString &date)
{
    Bar *b = m_model.barForWrite(bar);
    const GanttTime time = DateText::parse(date);
    if (!b || time == kNoTime)
        return;
    b->finish = time;
    changed();
}

qint16 GanttControl::BarStyle(qint16 bar) const
{
    return m_model.isBar(bar) ? m_model.bar(bar).style : qint16(-1);
}

void GanttControl::SetBarStyle(qint16 bar, qint16 style)
{
    if (Bar *b = m_model.barForWrite(bar)) {
        b->style = style;
        changed();
    }
}

QString GanttControl::barKey(qint16 bar, int key) const
{
    return m_model.isBar(bar) ? m_model.bar(bar).keys[size_t(key)] : QString();
}

void GanttControl::setBarKey(qint16 bar, int key, const QString &text)
{
    // A new key triggers no repaint, unlike a new text or style.
    if (Bar *b = m_model.barForWrite(bar))
        b->keys[size_t(key)] = text;
}

QString GanttControl::BarText(qint16 bar) const
{
    return m_model.isBar(bar) ? m_model.bar(bar).text : QString();
}

void GanttControl::SetBarText(qint16 bar, const QString &text)
{
    if (Bar *b = m_model.barForWrite(bar)) {
        b->text = text;
        changed();
    }
}

bool GanttControl::BarEnabled(qint16 bar) const
{
    return m_model.isBar(bar) && m_model.bar(bar).enabled;
}

void GanttControl::SetBarEnabled(qint16 bar, bool enabled)
{
    // The flag is read when the pointer hovers over the bar or presses it. A disabled bar can
    // still be clicked and selected, but it shows no move cursor and cannot be dragged.
    if (Bar *b = m_model.barForWrite(bar))
        b->enabled = enabled;
}

bool GanttControl::BarDeleted(qint16) const
{
    // SetBarDeleted() takes the bar out of the model at once, so no bar is left in a deleted state
    // to report.
    return false;
}

void GanttControl::SetBarDeleted(qint16 bar, bool deleted)
{
    // Passing false does nothing: a removed bar cannot be brought back this way.
    if (!deleted || !m_model.isBar(bar))
        return;
    if (m_gesture.active()) {
        if (m_gesture.bar() == bar)
            abortGesture();
        else if (m_gesture.bar() > bar)
            m_gesture.begin(m_gesture.bar() - 1, m_gesture.kind(), m_gesture.original(), m_gesture.pressTime());
    }
    m_model.deleteBar(bar);
    // Bars behind the removed one move down by one number, and the selection follows its bar: with
    // bar 5 selected, deleting bar 3 makes it bar 4. A host that keeps bar numbers has to adjust
    // them likewise.
    if (m_selectedBar == bar)
        m_selectedBar = -1;
    else if (m_selectedBar > bar)
        --m_selectedBar;
    changed();
}

// ---------------------------------------------------------------------------------------
// Styles

template<typename Field>
auto GanttControl::styleValue(qint16 style, Field field) const
{
    using Value = decltype(field(std::declval<const gantt::BarStyle &>()));
    // An unknown style gives the default of the field's type, so 0, false or an empty text, and
    // not the -1 of the row and bar getters. gantt::BarStyle is qualified because inside the class
    // BarStyle names a method.
    return m_model.isStyle(style) ? field(m_model.styleOf(style)) : Value{};
}

template<typename Field, typename Value>
void GanttControl::setStyleValue(qint16 style, Field field, Value value)
{
    // field returns a reference into the style, so this one template can serve every single-field
    // setter. An unknown style changes nothing and causes no repaint.
    if (gantt::BarStyle *s = m_model.styleForWrite(style)) {
        field(*s) = value;
        changed();
    }
}

void GanttControl::SetStyleCount(qint16 count)
{
    m_model.setStyleCount(count);
    changed();
}

// Fills a whole style, while the two-argument SetBarStyle() gives a bar its style number. The
// values go in by position and must keep the member order of gantt::BarStyle; swapping two members
// of the same type there would mix up values without a compile error.
void GanttControl::SetBarStyle(qint16 style, const QString &caption, qint16 bodyHeight, qint16 bodyTop,
                               ColorRef bodyColor, qint16 bodyPattern, qint16 bodyShape, qint16 textPosition,
                               qint16 textAlignment, const QString &text, bool textVisible, ColorRef textColor,
                               const QString &fontFace, qint16 fontSize, bool textBold, bool textItalic,
                               qint16 firstMarkShape, qint16 firstMarkPattern, ColorRef firstMarkColor,
                               qint16 firstMarkHeight, qint16 firstMarkTop, qint16 secondMarkShape,
                               qint16 secondMarkPattern, ColorRef secondMarkColor, qint16 secondMarkHeight,
                               qint16 secondMarkTop)
{
    gantt::BarStyle *s = m_model.styleForWrite(style);
    if (!s)
        return;
    *s = gantt::BarStyle{
        caption,
        bodyHeight,
        bodyTop,
        bodyColor,
        bodyPattern,
        bodyShape,
        textPosition,
        textAlignment,
        text,
        textVisible,
        textColor,
        fontFace,
        fontSize,
        textBold,
        textItalic,
        MarkStyle{firstMarkShape, firstMarkPattern, firstMarkColor, firstMarkHeight, firstMarkTop},
        MarkStyle{secondMarkShape, secondMarkPattern, secondMarkColor, secondMarkHeight, secondMarkTop}};
    changed();
}

void GanttControl::SetSelectionMarked(bool marked)
{
    m_scene.selectionMarked = marked;
    changed();
}

// member is pasted after "s.", so it may be a path such as firstMark.shape. The setter writes
// through a reference of the member's own type, which need not be Type; the getter casts back to
// Type.
#define VTX_GANTT_STYLE_PROPERTY(Getter, Setter, Type, member)                                                         \
    Type GanttControl::Getter(qint16 style) const                                                                      \
    {                                                                                                                  \
        return styleValue(style, [](const gantt::BarStyle &s) { return Type(s.member); });                             \
    }                                                                                                                  \
    void GanttControl::Setter(qint16 style, Type value)                                                                \
    {                                                                                                                  \
        setStyleValue(                                                                                                 \
            style, [](gantt::BarStyle &s) -> decltype(s.member) & { return s.member; }, value);                        \
    }

// Texts have a macro of their own so that the setter can take its value by const reference while
// the getter returns a copy.
#define VTX_GANTT_STYLE_TEXT_PROPERTY(Getter, Setter, member)                                                          \
    QString GanttControl::Getter(qint16 style) const                                                                   \
    {                                                                                                                  \
        return styleValue(style, [](const gantt::BarStyle &s) { return s.member; });                                   \
    }                                                                                                                  \
    void GanttControl::Setter(qint16 style, const QString &value)                                                      \
    {                                                                                                                  \
        setStyleValue(                                                                                                 \
            style, [](gantt::BarStyle &s) -> QString & { return s.member; }, value);                                   \
    }

// Each entry defines one getter and one setter. A new style field needs an entry here, both
// declarations in the class and a place in the long SetBarStyle() overload.
VTX_GANTT_STYLE_TEXT_PROPERTY(StyleCaption, SetStyleCaption, caption)
VTX_GANTT_STYLE_PROPERTY(BodyHeight, SetBodyHeight, qint16, bodyHeight)
VTX_GANTT_STYLE_PROPERTY(BodyTop, SetBodyTop, qint16, bodyTop)
VTX_GANTT_STYLE_PROPERTY(BodyColor, SetBodyColor, ColorRef, bodyColor)
VTX_GANTT_STYLE_PROPERTY(BodyPattern, SetBodyPattern, qint16, bodyPattern)
VTX_GANTT_STYLE_PROPERTY(BodyShape, SetBodyShape, qint16, bodyShape)
VTX_GANTT_STYLE_PROPERTY(TextPosition, SetTextPosition, qint16, textPosition)
VTX_GANTT_STYLE_PROPERTY(TextAlignment, SetTextAlignment, qint16, textAlignment)
VTX_GANTT_STYLE_TEXT_PROPERTY(StyleText, SetStyleText, text)
VTX_GANTT_STYLE_PROPERTY(TextVisible, SetTextVisible, bool, textVisible)
VTX_GANTT_STYLE_PROPERTY(TextColor, SetTextColor, ColorRef, textColor)
VTX_GANTT_STYLE_TEXT_PROPERTY(TextFont, SetTextFont, fontFace)
VTX_GANTT_STYLE_PROPERTY(TextSize, SetTextSize, qint16, fontSize)
VTX_GANTT_STYLE_PROPERTY(TextBold, SetTextBold, bool, textBold)
VTX_GANTT_STYLE_PROPERTY(TextItalic, SetTextItalic, bool, textItalic)
VTX_GANTT_STYLE_PROPERTY(FirstMarkShape, SetFirstMarkShape, qint16, firstMark.shape)
VTX_GANTT_STYLE_PROPERTY(FirstMarkPattern, SetFirstMarkPattern, qint16, firstMark.pattern)
VTX_GANTT_STYLE_PROPERTY(FirstMarkColor, SetFirstMarkColor, ColorRef, firstMark.color)
VTX_GANTT_STYLE_PROPERTY(FirstMarkHeight, SetFirstMarkHeight, qint16, firstMark.height)
VTX_GANTT_STYLE_PROPERTY(FirstMarkTop, SetFirstMarkTop, qint16, firstMark.top)
VTX_GANTT_STYLE_PROPERTY(SecondMarkShape, SetSecondMarkShape, qint16, secondMark.shape)
VTX_GANTT_STYLE_PROPERTY(SecondMarkPattern, SetSecondMarkPattern, qint16, secondMark.pattern)
VTX_GANTT_STYLE_PROPERTY(SecondMarkColor, SetSecondMarkColor, ColorRef, secondMark.color)
VTX_GANTT_STYLE_PROPERTY(SecondMarkHeight, SetSecondMarkHeight, qint16, secondMark.height)
VTX_GANTT_STYLE_PROPERTY(SecondMarkTop, SetSecondMarkTop, qint16, secondMark.top)

#undef VTX_GANTT_STYLE_PROPERTY
#undef VTX_GANTT_STYLE_TEXT_PROPERTY

// ---------------------------------------------------------------------------------------
// Hit tests and periods

qint16 GanttControl::HitTest(int x, int y, qint16 &bar)
{
    ensureLayout();
    // hit starts at -1, the number that stands for no bar throughout the control.
    int hit = -1;
    const HitArea area = m_layout.hitTest(m_model, QPoint(x, y), hit);
    bar = qint16(hit);
    return qint16(area);
}

qint16 GanttControl::RowAtPoint(int, int y)
{
    ensureLayout();
    return qint16(m_layout.rowAtY(y));
}

QString GanttControl::DateAtPoint(int x, int)
{
    ensureLayout();
    const QRect schedule = m_layout.scheduleRect();
    // Left or right of the schedule area there is no time to give, so the text is empty. The
    // height of the point is not looked at.
    if (x < schedule.left() || x > schedule.right())
        return {};
    // A pixel spans many seconds: the time is given to the whole minute.
    const GanttTime time = m_layout.timeAtX(x);
    // The double modulo gives the seconds past the minute for negative times too, where % alone
    // would be negative. 125 goes down to 120, 155 has 35 seconds and goes up to 180, and -10
    // counts as 50 seconds and goes up to 0.
    return DateText::format(time - ((time % 60) + 60) % 60 + ((time % 60 + 60) % 60 >= 30 ? 60 : 0));
}

void GanttControl::AddPeriod(qint16 timescale, qint16 kind, qint16 pattern, const QString &start, const QString &finish,
                             const QString &text, qint16 textPosition, qint16 row, ColorRef color)
{
    Period period;
    period.timescale = timescale;
    period.kind = kind;
    period.pattern = pattern;
    period.start = DateText::parse(start);
    period.finish = DateText::parse(finish);
    period.text = text;
    period.textPosition = textPosition;
    period.color = color;
    // The model may refuse the period; the chart is then left as it was, without a repaint.
    if (m_model.addPeriod(row, period))
        changed();
}

void GanttControl::ClearPeriods()
{
    m_model.clearPeriods();
    changed();
}

// ---------------------------------------------------------------------------------------
// Mouse and keyboard

qint16 GanttControl::buttonCode(Qt::MouseButtons buttons)
{
    // Each button is one bit, so left and right held together give 3. Press and release signals
    // carry the one button that changed, move signals all buttons held.
    qint16 code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

qint16 GanttControl::shiftCode(Qt::KeyboardModifiers modifiers)
{
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// Returns the row whose lower border is within the grip, or -1. Like columnBorderAt() it reads
// m_layout as it stands, so the caller must have run ensureLayout().
int GanttControl::rowBorderAt(QPoint point)
{
    if (!m_layout.rowHeaderRect().contains(point))
        return -1;
    // Just below a border the pointer is already in the next row, so the row a little above is
    // tried first. With a border at 100 and the pointer at 102, the probe at 99 finds the upper
    // row, whose border is 2 pixels away.
    for (const int y : {point.y() - kBorderGrip, point.y() + kBorderGrip}) {
        const int row = m_layout.rowAtY(y);
        if (row < 0)
            continue;
        const int bottom = m_layout.rowY(row) + m_layout.rowHeightPixels(row);
        if (std::abs(point.y() - bottom) <= kBorderGrip)
            return row;
    }
    return -1;
}

int GanttControl::columnBorderAt(QPoint point)
{
    // The right border of the last column lies one pixel past the corner rectangle, because
    // QRect::right() is the last pixel inside. That pixel has to count as well.
    if (!m_layout.cornerRect().contains(point) && point.x() != m_layout.cornerRect().right() + 1)
        return 0;
    // Going from right to left gives the later column precedence when two borders are within
    // reach, as around a very narrow column.
    for (int column = 5; column >= 1; --column) {
        const int width = m_layout.columnWidth(column);
        if (width > 0 && std::abs(point.x() - (m_layout.columnLeft(column) + width)) <= kBorderGrip)
            return column;
    }
    return 0;
}

void GanttControl::updateCursor(QPoint point)
{
    // The tests run in the same order as in mousePressEvent(), so the cursor shows what a press at
    // this point would start.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (columnBorderAt(point) > 0) {
        shape = Qt::SplitHCursor;
    } else if (rowBorderAt(point) >= 0) {
        shape = Qt::SplitVCursor;
    } else {
        int bar = -1;
        const HitArea area = m_layout.hitTest(m_model, point, bar);
        if (area != HitArea::None && m_model.bar(bar).enabled)
            shape = area == HitArea::Body ? Qt::SizeAllCursor : Qt::SizeHorCursor;
    }
    if (cursor().shape() != shape)
        setCursor(shape);
}

void GanttControl::ensureRowVisible(int row)
{
    // Scrolls no further than needed. A row above the view becomes the top row; for one below,
    // rows are dropped from the top until the span down to it fits. top stops at the row itself,
    // so a row taller than the area is shown from its upper edge.
    int top = std::min(m_topRow, row);
    int used = 0;
    for (int r = top; r <= row; ++r)
        used += m_layout.rowHeightPixels(r);
    while (top < row && used > m_layout.scheduleRect().height())
        used -= m_layout.rowHeightPixels(top++);
    if (top != m_topRow)
        SetTopRow(qint16(top));
}

void GanttControl::selectRow(int row, int column)
{
    m_scene.selectedRow = row;
    update();
    emit RowClicked(qint16(row), qint16(column));
}

// A left press is tried as column border, row border, bar and then row, and the first match wins.
// MouseDown goes out before that for each button, even during a gesture, so its handler may
// already have changed the chart when the layout is checked.
void GanttControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), point.x(), point.y());
    if (m_gesture.active() || event->button() != Qt::LeftButton)
        return;
    ensureLayout();
    m_press = {};
    // With Shift, Ctrl or Alt held, a press still selects a bar or row but starts no resize or
    // drag.
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (const int column = columnBorderAt(point); plain && column > 0) {
        // The last value is the size at the press, from which mouseMoveEvent() works out the new
        // one. The gesture kind has no meaning for a border.
        m_press = {Press::ColumnBorder, column, BarGesture::Kind::Move, point, m_layout.columnWidth(column)};
        return;
    }
    if (const int row = rowBorderAt(point); plain && row >= 0) {
        m_press = {Press::RowBorder, row, BarGesture::Kind::Move, point, m_layout.rowHeightPixels(row)};
        return;
    }
    int bar = -1;
    const HitArea area = m_layout.hitTest(m_model, point, bar);
    if (area != HitArea::None) {
        m_selectedBar = bar;
        m_scene.selectedRow = m_model.bar(bar).row;
        update();
        emit BarClicked(qint16(bar));
        // The BarClicked handler may have deleted or disabled the bar or changed the layout, so
        // all three are checked again before a drag is prepared.
        if (plain && m_model.isBar(bar) && m_model.bar(bar).enabled) {
            const BarGesture::Kind kind = area == HitArea::StartEdge    ? BarGesture::Kind::StretchStart
                                          : area == HitArea::FinishEdge ? BarGesture::Kind::StretchFinish
                                                                        : BarGesture::Kind::Move;
            ensureLayout();
            m_press = {Press::Bar, bar, kind, point, 0};
            // This is the time under the pointer at the press, not where the drag is recognised
            // later, so the pixels travelled in between count too.
            m_pressTime = m_layout.timeAtX(point.x());
        }
        return;
    }
    const int row = m_layout.rowAtY(point.y());
    if (row >= 0)
        selectRow(row, m_layout.columnAtX(point.x()));
}

void GanttControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), point.x(), point.y());
    ensureLayout();
    if (m_gesture.active()) {
        m_pointer = point;
        // During the drag the model keeps the bar as it was and only the ghost moves, so an abort
        // has nothing to undo.
        m_scene.ghost.placed = m_gesture.placedAt(point, m_layout, m_timescale);
        // Scrolling starts within 20 pixels of the sides or 12 of the top and bottom.
        // autoScrollStep() uses the same margins, so change them together.
        const QRect inner = m_layout.scheduleRect().adjusted(20, 12, -20, -12);
        if (inner.contains(point))
            m_autoScroll->stop();
        else if (!m_autoScroll->isActive())
            m_autoScroll->start();
        update();
        return;
    }
    switch (m_press.what) {
    case Press::Bar: {
        // Below Qt's drag distance the press remains a click, so a slight tremor does not move a
        // bar.
        if ((point - m_press.point).manhattanLength() < QApplication::startDragDistance())
            return;
        const int bar = m_press.index;
        const BarGesture::Kind kind = m_press.kind;
        // Cleared before the signal, so that move events arriving while the handler runs cannot
        // start the same drag again.
        m_press = {};
        if (!m_model.isBar(bar))
            return;
        emit BeforeBarMove(qint16(bar), m_model.bar(bar).row, qint16(kind));
        // The handler may have changed the bar; the gesture starts from what it left.
        if (!m_model.isBar(bar) || !m_model.bar(bar).hasTimes())
            return;
        ensureLayout();
        m_gesture.begin(bar, kind, m_model.bar(bar), m_pressTime);
        m_scene.ghost.bar = bar;
        m_scene.ghost.placed = m_gesture.placedAt(point, m_layout, m_timescale);
        update();
        return;
    }
    case Press::RowBorder: {
        // Worked out from the size and point at the press, not from the previous move, so rounding
        // to whole points does not add up. At 96 dpi, 40 pixels give 30 points. The floors of 8
        // pixels and 6 points keep a row from being dragged shut.
        const int pixels = std::max(8, m_press.startSize + point.y() - m_press.point.y());
        SetRowHeight(qint16(m_press.index), qint16(std::max(6L, std::lround(pixels * 72.0 / logicalDpiY()))));
        return;
    }
    case Press::ColumnBorder:
        SetHeaderColumnWidth(qint16(m_press.index),
                             qint16(std::max(24, m_press.startSize + point.x() - m_press.point.x())));
        return;
    case Press::None:
        if (event->buttons() == Qt::NoButton)
            updateCursor(point);
        return;
    }
}

void GanttControl::finishGesture(QPoint point)
{
    ensureLayout();
    // Placement, bar and kind are taken out before endGesture() ends the gesture. It is over
    // before the first signal, so a handler that calls ResetChart(), for example, does not abort
    // it a second time.
    const Bar placed = m_gesture.placedAt(point, m_layout, m_timescale);
    const int bar = m_gesture.bar();
    const BarGesture::Kind kind = m_gesture.kind();
    const bool moved = m_gesture.changes(placed) && m_model.isBar(bar);
    endGesture();
    // A bar dropped where it was, or one that no longer exists, counts as aborted: the ghost goes
    // and the host gets ActionAborted instead of BarMoved.
    if (!moved) {
        update();
        emit ActionAborted();
        return;
    }
    Bar *target = m_model.barForWrite(bar);
    target->start = placed.start;
    target->finish = placed.finish;
    m_model.setBarRow(bar, placed.row);
    m_scene.selectedRow = placed.row;
    changed();
    // The model already holds the new times and row when the host is told. A stretch is reported
    // first, then BarMoved for moves and stretches alike, and ActionEnded last.
    if (kind == BarGesture::Kind::StretchStart)
        emit BarStartStretched(qint16(bar), DateText::format(placed.start));
    else if (kind == BarGesture::Kind::StretchFinish)
        emit BarEndStretched(qint16(bar), DateText::format(placed.finish));
    emit BarMoved(qint16(bar));
    emit ActionEnded();
}

void GanttControl::abortGesture()
{
    // Callers such as focusOutEvent() need not ask whether a gesture is active, and no
    // ActionAborted goes out without one.
    if (!m_gesture.active())
        return;
    endGesture();
    update();
    emit ActionAborted();
}

void GanttControl::endGesture()
{
    m_gesture.end();
    m_scene.ghost.bar = -1;
    m_autoScroll->stop();
}

void GanttControl::autoScrollStep()
{
    if (!m_gesture.active()) {
        m_autoScroll->stop();
        return;
    }
    ensureLayout();
    const QRect schedule = m_layout.scheduleRect();
    if (m_pointer.y() < schedule.top() + 12 && m_topRow > 0)
        SetTopRow(qint16(m_topRow - 1));
    else if (m_pointer.y() > schedule.bottom() - 12 && m_layout.lastVisibleRow() < m_model.rowCount() - 1)
        SetTopRow(qint16(m_topRow + 1));
    // Each timer tick of 50 ms moves a fortieth of the visible span: with 24 hours shown that is
    // 36 minutes, so a full view passes in about two seconds. The minimum of a minute keeps very
    // short spans moving.
    const GanttTime step = std::max<GanttTime>(60, m_timescale.visibleSpan() / 40);
    if (m_pointer.x() < schedule.left() + 20)
        scrollTime(m_timescale.firstVisible() - step, 0);
    else if (m_pointer.x() > schedule.right() - 20)
        scrollTime(m_timescale.firstVisible() + step, 1);
    // The chart has moved under a pointer that may be at rest, and then no move event comes. The
    // ghost is therefore placed again from the last known pointer position.
    ensureLayout();
    m_scene.ghost.placed = m_gesture.placedAt(m_pointer, m_layout, m_timescale);
    update();
}

void GanttControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_gesture.active()) {
            finishGesture(point);
        } else if (m_press.what == Press::RowBorder && m_model.isRow(m_press.index)) {
            // The row follows the pointer during the drag, but the host hears of its height only
            // once, here.
            emit RowHeightChanged(qint16(m_press.index), qint16(m_model.row(m_press.index).heightPoints));
        }
        m_press = {};
    }
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), point.x(), point.y());
}

void GanttControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Qt delivers a double click in place of the second press, so MouseDown is sent here too;
    // otherwise the host would see a release without its press.
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), point.x(), point.y());
    if (event->button() != Qt::LeftButton || m_gesture.active())
        return;
    ensureLayout();
    m_press = {};
    int bar = -1;
    if (m_layout.hitTest(m_model, point, bar) != HitArea::None) {
        emit BarDblClick(qint16(bar));
        return;
    }
    const int row = m_layout.rowAtY(point.y());
    if (row >= 0 && m_layout.rowHeaderRect().contains(point))
        emit RowHeaderDblClick(qint16(row), qint16(m_layout.columnAtX(point.x())));
}

void GanttControl::keyPressEvent(QKeyEvent *event)
{
    ensureLayout();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_gesture.active()) {
            abortGesture();
        } else if (m_press.what == Press::RowBorder) {
            // Escape gives the row back the height it had at the press. Clearing m_press also
            // keeps the release from reporting RowHeightChanged.
            const int pixels = m_press.startSize;
            SetRowHeight(qint16(m_press.index), qint16(std::lround(pixels * 72.0 / logicalDpiY())));
            m_press = {};
        } else {
            QWidget::keyPressEvent(event);
        }
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (m_model.rowCount() == 0)
            return;
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        // Without a selection the first key press picks the top row shown, not its neighbour.
        // After that the selection moves by one and stops at the first and last row.
        const int row =
            std::clamp(m_scene.selectedRow < 0 ? m_topRow : m_scene.selectedRow + step, 0, m_model.rowCount() - 1);
        m_scene.selectedRow = row;
        ensureRowVisible(row);
        update();
        emit RowSelected(qint16(row), 0);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int row = m_scene.selectedRow;
        const std::vector<qint16> &bars = m_model.barsInRow(row);
        if (bars.empty())
            return;
        // If the selected bar is not in this row, Left begins with the row's last bar and Right
        // with its first. At either end the same bar is kept and reported again.
        auto it = std::find(bars.begin(), bars.end(), qint16(m_selectedBar));
        int next;
        if (it == bars.end())
            next = event->key() == Qt::Key_Left ? bars.back() : bars.front();
        else if (event->key() == Qt::Key_Left)
            next = it == bars.begin() ? *it : *(it - 1);
        else
            next = it + 1 == bars.end() ? *it : *(it + 1);
        m_selectedBar = next;
        emit BarSelected(qint16(next));
        return;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // With rows 10 to 25 in view, page down makes 25 the top row, so one row stays visible.
        // The minimum of 1 lets paging go on when a single row fills the area.
        const int page = std::max(1, m_layout.lastVisibleRow() - m_topRow);
        SetTopRow(qint16(std::clamp(m_topRow + (event->key() == Qt::Key_PageUp ? -page : page), 0,
                                    std::max(0, m_model.rowCount() - 1))));
        return;
    }
    default: QWidget::keyPressEvent(event);
    }
}

void GanttControl::focusOutEvent(QFocusEvent *event)
{
    // Without the focus Escape would no longer reach the control, so a drag is given up here and
    // the bar stays where it was.
    abortGesture();
    QWidget::focusOutEvent(event);
}

void GanttControl::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const bool timeScroll = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    // A horizontal delta takes precedence; with Shift held, an ordinary vertical wheel scrolls the
    // time instead.
    const int amount = timeScroll ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
    if (amount == 0)
        return;
    if (timeScroll) {
        // Time moves by one tick step per event, however large the delta. A positive delta goes
        // back in time and is reported as kind 0, a negative one forward as kind 1.
        const int steps = amount > 0 ? -1 : 1;
        scrollTime(
            addUnits(m_timescale.firstVisible(), m_timescale.minorUnit(), qint64(steps) * m_timescale.tickStep()),
            steps < 0 ? 0 : 1);
    } else {
        // A common wheel notch is 120 and moves three rows. A small delta such as 20 divides to 0
        // and still moves one row, so fine scrolling is not lost.
        const int rows = -amount / 40;
        SetTopRow(qint16(
            std::clamp(m_topRow + (rows == 0 ? (amount > 0 ? -1 : 1) : rows), 0, std::max(0, m_model.rowCount() - 1))));
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Drag and drop of work from other widgets

void GanttControl::dragEnterEvent(QDragEnterEvent *event)
{
    const QPoint point = event->position().toPoint();
    event->acceptProposedAction();
    // The last argument of DragOver is the phase: 0 on entering, 2 while moving, 1 on leaving. The
    // event is accepted whatever the data is.
    emit DragOver(event->mimeData(), point.x(), point.y(), 0);
}

void GanttControl::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint point = event->position().toPoint();
    ensureLayout();
    const bool inSchedule = m_layout.scheduleRect().contains(point);
    m_scene.dropRow = m_layout.rowAtY(point.y());
    // Over the schedule the drop time is snapped to the timescale; elsewhere there is none. The
    // drop row depends on the height alone, so it is also set over the row header.
    m_scene.dropTime = inSchedule ? m_timescale.snap(m_layout.timeAtX(point.x())) : kNoTime;
    update();
    event->acceptProposedAction();
    emit DragOver(event->mimeData(), point.x(), point.y(), 2);
}

void GanttControl::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_scene.dropRow = -1;
    m_scene.dropTime = kNoTime;
    update();
    QWidget::dragLeaveEvent(event);
    // Leaving carries neither data nor a position, so handlers of DragOver must expect a null
    // pointer and -1 in this phase.
    emit DragOver(nullptr, -1, -1, 1);
}

void GanttControl::dropEvent(QDropEvent *event)
{
    const QPoint point = event->position().toPoint();
    // The drop marks are cleared before the signal, so a repaint caused by the handler no longer
    // shows them. The host gets pixels, which RowAtPoint() and DateAtPoint() turn into a row and a
    // time.
    m_scene.dropRow = -1;
    m_scene.dropTime = kNoTime;
    update();
    event->acceptProposedAction();
    emit DragDrop(event->mimeData(), point.x(), point.y());
}

} // namespace gantt

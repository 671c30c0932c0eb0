#pragma once

#include "platform/gantt/ganttgesture.h"
#include "platform/gantt/ganttlayout.h"
#include "platform/gantt/ganttmodel.h"
#include "platform/gantt/ganttpainter.h"
#include "platform/gantt/gantttimescale.h"

#include <QWidget>

#include <array>

class QMimeData;
class QScrollBar;
class QTimer;

namespace gantt {

// The planning board's Gantt chart: rows with five header columns, bars with a style
// each, coloured periods behind the bars and a two-band timescale. The interface is the
// control's own: indexes are 16-bit with -1 for none, times are texts in the user's
// date-time format (DateText), colours are Windows colour values, and every user action
// is reported through the signals below in a fixed order.
//
// Mouse gestures and their signals:
//   press:          MouseDown, then BarClicked (on a bar) or RowClicked (elsewhere on a row)
//   move a bar:     BeforeBarMove (old row and times still in place), the bar moves
//                   (snapped to GridInterval, possibly onto another row), BarMoved, ActionEnded
//   stretch an end: BeforeBarMove, the end moves, BarStartStretched or BarEndStretched,
//                   BarMoved, ActionEnded
//   Escape while moving or stretching: ActionAborted, the bar stays where it was
//   holding a moved bar at an edge of the schedule area scrolls rows or time (RangeMoved)
//   release:        MouseUp last
// A press with Shift, Ctrl or Alt held never starts a move. Handlers may change or move
// the bar (for example put it back inside BarMoved); the control keeps what they write.
// Sizes: header column widths in pixels, row heights in points, heights and tops of bar
// bodies and marks in percent of the row's bar band (RowBarPercent of the row height).
// Style and bar-table codes: ganttcodes.h.
//
// Stored and handed back, but not drawn:
//   DateFormat, SecondDateFormat   the chart's own texts follow DateText and the timescale formats
//   the bar table                  BarColumnCaption, Kind, Format and Visible; BarColumnText tells
//                                  what a column would show, no table is painted
//   ViewOption
//   TextPosition, TextAlignment    a bar's text always sits left in its body, centred in height
//   FirstMarkPattern, SecondMarkPattern   marks are drawn solid in their colour
//   a row's picture (SetRow)
//   a period's timescale, kind, pattern and text position: a period is drawn in its colour,
//                                  its text at the right end of the last stretch that no bar
//                                  covers and that holds it whole (none where no stretch does)
class GanttControl : public QWidget
{
    Q_OBJECT

public:
    explicit GanttControl(QWidget *parent = nullptr);
    ~GanttControl() override;

    // Repainting: FALSE holds every repaint back until it is TRUE again.
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool on);

    // Timescale (index 0 is the only timescale; other indexes are ignored).
    QString DateFormat() const { return m_dateFormat; }
    void SetDateFormat(const QString &format) { m_dateFormat = format; }
    QString SecondDateFormat() const { return m_secondDateFormat; }
    void SetSecondDateFormat(const QString &format) { m_secondDateFormat = format; }
    QString GridInterval() const { return m_timescale.gridInterval(); }
    void SetGridInterval(const QString &interval) { m_timescale.setGridInterval(interval); }
    qint16 FirstDayOfWeek() const { return qint16(m_timescale.firstDayOfWeek()); }
    void SetFirstDayOfWeek(qint16 day);
    qint16 WeekSetting() const { return qint16(m_timescale.weekSetting()); }
    void SetWeekSetting(qint16 setting);
    QString RangeStart(qint16 timescale) const;
    void SetRangeStart(qint16 timescale, const QString &date);
    QString RangeEnd(qint16 timescale) const;
    void SetRangeEnd(qint16 timescale, const QString &date);
    QString FirstVisibleDate(qint16 timescale) const;
    void SetFirstVisibleDate(qint16 timescale, const QString &date);
    QString LastVisibleDate(qint16 timescale) const;
    qint16 TickCount(qint16 timescale) const;
    void SetTickCount(qint16 timescale, qint16 count);
    qint16 TickStep(qint16 timescale) const;
    void SetTickStep(qint16 timescale, qint16 step);
    qint16 MajorUnit(qint16 timescale) const;
    void SetMajorUnit(qint16 timescale, qint16 unit);
    qint16 MajorFormat(qint16 timescale) const;
    void SetMajorFormat(qint16 timescale, qint16 format);
    QString MajorFormatText(qint16 timescale) const;
    void SetMajorFormatText(qint16 timescale, const QString &text);
    qint16 MinorUnit(qint16 timescale) const;
    void SetMinorUnit(qint16 timescale, qint16 unit);
    qint16 MinorFormat(qint16 timescale) const;
    void SetMinorFormat(qint16 timescale, qint16 format);

    // Colours.
    ColorRef RowHeaderColor() const { return m_scene.rowHeaderColor; }
    void SetRowHeaderColor(ColorRef color);
    ColorRef RowAreaColor() const { return m_scene.rowAreaColor; }
    void SetRowAreaColor(ColorRef color);
    ColorRef ScheduleAreaColor() const { return m_scene.scheduleAreaColor; }
    void SetScheduleAreaColor(ColorRef color);
    ColorRef TimescaleColor(qint16 timescale) const;
    void SetTimescaleColor(qint16 timescale, ColorRef color);

    // Row header columns 1 to 5 and bar table columns 0 to 6.
    QString HeaderColumnCaption(qint16 column) const;
    void SetHeaderColumnCaption(qint16 column, const QString &caption);
    qint16 HeaderColumnWidth(qint16 column) const;
    void SetHeaderColumnWidth(qint16 column, qint16 width);
    bool HeaderColumnVisible(qint16 column) const;
    void SetHeaderColumnVisible(qint16 column, bool visible);
    QString BarColumnCaption(qint16 column) const;
    void SetBarColumnCaption(qint16 column, const QString &caption);
    qint16 BarColumnKind(qint16 column) const;
    void SetBarColumnKind(qint16 column, qint16 kind);
    QString BarColumnFormat(qint16 column) const;
    void SetBarColumnFormat(qint16 column, const QString &format);
    bool BarColumnVisible(qint16 column) const;
    void SetBarColumnVisible(qint16 column, bool visible);
    // The text a bar shows in a bar table column.
    QString BarColumnText(qint16 bar, qint16 column) const;

    // Rows.
    qint16 RowCount() const { return qint16(m_model.rowCount()); }
    void SetRowCount(qint16 count);
    qint16 LastRow() const { return qint16(m_model.rowCount() - 1); }
    void SetRow(qint16 row, const QString &text1, qint16 picture, const QString &text2, const QString &text3,
                const QString &text4, const QString &text5, qint16 height, ColorRef color, ColorRef textColor,
                const QString &fontFace, qint16 fontSize, bool bold, bool italic);
    void ClearRows();
    qint16 TopRow() const { return qint16(m_topRow); }
    void SetTopRow(qint16 row);
    QString RowCell1(qint16 row) const { return rowCell(row, 0); }
    QString RowCell2(qint16 row) const { return rowCell(row, 1); }
    QString RowCell3(qint16 row) const { return rowCell(row, 2); }
    QString RowCell4(qint16 row) const { return rowCell(row, 3); }
    void SetRowCell1(qint16 row, const QString &text) { setRowCell(row, 0, text); }
    void SetRowCell2(qint16 row, const QString &text) { setRowCell(row, 1, text); }
    void SetRowCell3(qint16 row, const QString &text) { setRowCell(row, 2, text); }
    void SetRowCell4(qint16 row, const QString &text) { setRowCell(row, 3, text); }
    qint16 RowBarPercent(qint16 row) const;
    void SetRowBarPercent(qint16 row, qint16 percent);
    qint16 RowHeight(qint16 row) const;
    void SetRowHeight(qint16 row, qint16 points);

    // Bars.
    void ResetChart();
    qint16 BarCount() const { return qint16(m_model.barCount()); }
    void SetBarCount(qint16 count);
    qint16 LastBar() const { return qint16(m_model.barCount() - 1); }
    void AddBar(qint16 bar, qint16 row, const QString &start, const QString &finish, const QString &text, qint16 style,
                qint16 tag, const QString &key1, const QString &key2, const QString &key3, const QString &key4);
    qint16 NextBarInRow(qint16 row, qint16 bar) const;
    qint16 BarRow(qint16 bar) const;
    void SetBarRow(qint16 bar, qint16 row);
    QString BarStart(qint16 bar) const;
    void SetBarStart(qint16 bar, const QString &date);
    QString BarFinish(qint16 bar) const;
    void SetBarFinish(qint16 bar, const QString &date);
    qint16 BarStyle(qint16 bar) const;
    void SetBarStyle(qint16 bar, qint16 style);
    QString BarKey1(qint16 bar) const { return barKey(bar, 0); }
    QString BarKey2(qint16 bar) const { return barKey(bar, 1); }
    QString BarKey3(qint16 bar) const { return barKey(bar, 2); }
    QString BarKey4(qint16 bar) const { return barKey(bar, 3); }
    void SetBarKey1(qint16 bar, const QString &key) { setBarKey(bar, 0, key); }
    void SetBarKey2(qint16 bar, const QString &key) { setBarKey(bar, 1, key); }
    void SetBarKey3(qint16 bar, const QString &key) { setBarKey(bar, 2, key); }
    void SetBarKey4(qint16 bar, const QString &key) { setBarKey(bar, 3, key); }
    QString BarText(qint16 bar) const;
    void SetBarText(qint16 bar, const QString &text);
    bool BarEnabled(qint16 bar) const;
    void SetBarEnabled(qint16 bar, bool enabled);
    // Writing TRUE removes the bar; every later bar's index drops by one.
    bool BarDeleted(qint16 bar) const;
    void SetBarDeleted(qint16 bar, bool deleted);

    // Bar styles.
    qint16 StyleCount() const { return qint16(m_model.styleCount()); }
    void SetStyleCount(qint16 count);
    void SetBarStyle(qint16 style, const QString &caption, qint16 bodyHeight, qint16 bodyTop, ColorRef bodyColor,
                     qint16 bodyPattern, qint16 bodyShape, qint16 textPosition, qint16 textAlignment,
                     const QString &text, bool textVisible, ColorRef textColor, const QString &fontFace,
                     qint16 fontSize, bool textBold, bool textItalic, qint16 firstMarkShape, qint16 firstMarkPattern,
                     ColorRef firstMarkColor, qint16 firstMarkHeight, qint16 firstMarkTop, qint16 secondMarkShape,
                     qint16 secondMarkPattern, ColorRef secondMarkColor, qint16 secondMarkHeight, qint16 secondMarkTop);
    bool SelectionMarked() const { return m_scene.selectionMarked; }
    void SetSelectionMarked(bool marked);
    QString StyleCaption(qint16 style) const;
    void SetStyleCaption(qint16 style, const QString &caption);
    qint16 BodyHeight(qint16 style) const;
    void SetBodyHeight(qint16 style, qint16 percent);
    qint16 BodyTop(qint16 style) const;
    void SetBodyTop(qint16 style, qint16 percent);
    ColorRef BodyColor(qint16 style) const;
    void SetBodyColor(qint16 style, ColorRef color);
    qint16 BodyPattern(qint16 style) const;
    void SetBodyPattern(qint16 style, qint16 pattern);
    qint16 BodyShape(qint16 style) const;
    void SetBodyShape(qint16 style, qint16 shape);
    qint16 TextPosition(qint16 style) const;
    void SetTextPosition(qint16 style, qint16 position);
    qint16 TextAlignment(qint16 style) const;
    void SetTextAlignment(qint16 style, qint16 alignment);
    QString StyleText(qint16 style) const;
    void SetStyleText(qint16 style, const QString &text);
    bool TextVisible(qint16 style) const;
    void SetTextVisible(qint16 style, bool visible);
    ColorRef TextColor(qint16 style) const;
    void SetTextColor(qint16 style, ColorRef color);
    QString TextFont(qint16 style) const;
    void SetTextFont(qint16 style, const QString &face);
    qint16 TextSize(qint16 style) const;
    void SetTextSize(qint16 style, qint16 tenthsOfPoint);
    bool TextBold(qint16 style) const;
    void SetTextBold(qint16 style, bool bold);
    bool TextItalic(qint16 style) const;
    void SetTextItalic(qint16 style, bool italic);
    qint16 FirstMarkShape(qint16 style) const;
    void SetFirstMarkShape(qint16 style, qint16 shape);
    qint16 FirstMarkPattern(qint16 style) const;
    void SetFirstMarkPattern(qint16 style, qint16 pattern);
    ColorRef FirstMarkColor(qint16 style) const;
    void SetFirstMarkColor(qint16 style, ColorRef color);
    qint16 FirstMarkHeight(qint16 style) const;
    void SetFirstMarkHeight(qint16 style, qint16 percent);
    qint16 FirstMarkTop(qint16 style) const;
    void SetFirstMarkTop(qint16 style, qint16 percent);
    qint16 SecondMarkShape(qint16 style) const;
    void SetSecondMarkShape(qint16 style, qint16 shape);
    qint16 SecondMarkPattern(qint16 style) const;
    void SetSecondMarkPattern(qint16 style, qint16 pattern);
    ColorRef SecondMarkColor(qint16 style) const;
    void SetSecondMarkColor(qint16 style, ColorRef color);
    qint16 SecondMarkHeight(qint16 style) const;
    void SetSecondMarkHeight(qint16 style, qint16 percent);
    qint16 SecondMarkTop(qint16 style) const;
    void SetSecondMarkTop(qint16 style, qint16 percent);

    // Hit tests in widget pixels. HitTest returns >0 on a bar (1 body, 2 start edge,
    // 3 finish edge) and 0 elsewhere, and writes the bar (or -1) into `bar`.
    qint16 HitTest(int x, int y, qint16 &bar);
    qint16 RowAtPoint(int x, int y);
    QString DateAtPoint(int x, int y);

    // Periods: a coloured span with an optional text on one row, behind the bars.
    void AddPeriod(qint16 timescale, qint16 kind, qint16 pattern, const QString &start, const QString &finish,
                   const QString &text, qint16 textPosition, qint16 row, ColorRef color);
    void ClearPeriods();
    qint16 PeriodCount() const { return qint16(std::min(m_model.periodCount(), int(ChartModel::kMaxItems))); }
    qint16 ViewOption() const { return m_viewOption; }
    void SetViewOption(qint16 option) { m_viewOption = option; }

    // Printing: paints the chart as shown (timescale, header columns, periods and bars, no
    // selection) with the rows from `topRow` on that fit whole into `size` chart pixels, onto the
    // painter of a printer or a PDF that maps chart pixels to its page. Returns how many rows it
    // painted: at least one while rows are left, so that a row taller than a page still prints.
    int PaintPage(QPainter &painter, QSize size, int topRow) const;

    // The geometry of the current paint, for tests and for hosts that place things over
    // the chart (tooltips).
    const ChartLayout &layout();
    const ChartModel &model() const { return m_model; }
    const Timescale &timescale() const { return m_timescale; }

signals:
    // Buttons: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x and y in widget pixels.
    // Columns: 1 to 5 in the row header, 0 in the schedule area. Kinds of BeforeBarMove:
    // 0 move, 1 stretch of the start, 2 stretch of the finish. DragOver states: 0 enter,
    // 1 leave, 2 over. RangeMoved kinds: 0 a tick earlier, 1 a tick later, 2 a page
    // earlier, 3 a page later, 4 a jump.
    void BarDblClick(qint16 bar);
    void BarClicked(qint16 bar);
    void BarSelected(qint16 bar);
    void BarMoved(qint16 bar);
    void RowHeaderDblClick(qint16 row, qint16 column);
    void RowClicked(qint16 row, qint16 column);
    void RowSelected(qint16 row, qint16 column);
    void ActionEnded();
    void ActionAborted();
    void RowHeightChanged(qint16 row, qint16 height);
    void DragOver(const QMimeData *data, int x, int y, qint16 state);
    void DragDrop(const QMimeData *data, int x, int y);
    void RangeMoved(const QString &firstVisibleDate, qint16 timescale, qint16 kind);
    void BarStartStretched(qint16 bar, const QString &start);
    void BarEndStretched(qint16 bar, const QString &finish);
    void BeforeBarMove(qint16 bar, qint16 row, qint16 kind);
    void MouseDown(qint16 button, qint16 shift, int x, int y);
    void MouseMove(qint16 button, qint16 shift, int x, int y);
    void MouseUp(qint16 button, qint16 shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class Press { None, Bar, RowBorder, ColumnBorder };
    struct PendingPress
    {
        Press what = Press::None;
        int index = -1; // bar, row or column
        BarGesture::Kind kind = BarGesture::Kind::Move;
        QPoint point;
        int startSize = 0;
    };

    void changed();
    void rowsChanged();
    void ensureLayout();
    void syncScrollBars();
    void placeScrollBars();
    int headerHeight() const;
    void scrollTime(GanttTime newFirst, int kind);
    void onTimeScrollAction(int action);
    void onTimeSliderReleased();
    void abortGesture();
    void endGesture();
    void autoScrollStep();
    void finishGesture(QPoint point);
    int rowBorderAt(QPoint point);
    int columnBorderAt(QPoint point);
    void updateCursor(QPoint point);
    void selectRow(int row, int column);
    void ensureRowVisible(int row);

    static qint16 buttonCode(Qt::MouseButtons buttons);
    static qint16 shiftCode(Qt::KeyboardModifiers modifiers);

    QString rowCell(qint16 row, int cell) const;
    void setRowCell(qint16 row, int cell, const QString &text);
    QString barKey(qint16 bar, int key) const;
    void setBarKey(qint16 bar, int key, const QString &text);
    template<typename Field>
    auto styleValue(qint16 style, Field field) const;
    template<typename Field, typename Value>
    void setStyleValue(qint16 style, Field field, Value value);

    ChartModel m_model;
    Timescale m_timescale;
    ChartLayout m_layout;
    ChartPainter m_painter;
    ChartScene m_scene;
    BarGesture m_gesture;
    PendingPress m_press;
    std::array<HeaderColumn, 5> m_headerColumns;
    std::array<BarColumn, 7> m_barColumns;
    QScrollBar *m_timeBar = nullptr;
    QScrollBar *m_rowBar = nullptr;
    QTimer *m_autoScroll = nullptr; // scrolls while a moved bar is held at an edge
    QPoint m_pointer;
    GanttTime m_pressTime = 0;
    QString m_dateFormat = QStringLiteral("INTLSHORTDATE %H:%M:%S");
    QString m_secondDateFormat;
    qint16 m_viewOption = 0;
    int m_topRow = 0;
    int m_selectedBar = -1;
    bool m_redraw = true;
    bool m_syncingScrollBars = false;
    bool m_layoutValid = false;
};

} // namespace gantt

#pragma once

#include "vuvidovur/mainwindow/queueflashing.h"
#include "vuvidovur/mainwindow/queuelayouts.h"
#include "vuvidovur/mainwindow/queuerowlooks.h"

#include <QWidget>

#include <optional>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
namespace queuetable {
class QueueRow;
class QueueTableModel;
} // namespace queuetable
class QTableView;

// What the selected queue row allows; all 0 without a selected row.
struct QueueCommandStates
{
    int cut = 0;
    int copy = 0; // copying from the queue stays disabled
    int paste = 0;
    int removeInterruption = 0;
    int appointment = 0;
    int removeAppointment = 0;
    int activitiesByOrder = 0;
};

// The unassigned queue: one row per unassigned service order (view type 0) or activity (view
// types 2 and 6) of the document, in the layout of its kind.
class CListCtrlView : public QWidget
{
    Q_OBJECT
public:
    explicit CListCtrlView(vuvidovur::database::CVuvidovurDoc &document, QWidget *parent = nullptr);

    // The frame's view type, and the order the activities-by-order view shows; the view
    // commands set them before the columns are built.
    void SetViewContext(int viewType, const QString &viewOrder);
    int ViewType() const { return m_context.viewType; }

    void BuildOrderColumns();
    void BuildActivityColumns();
    void ClearList();
    void FillOrders();
    void FillActivities();
    void InsertOrderItem(int row, const vuvidovur::records::ServiceOrderRec &order);
    void InsertActivityItem(int row, const vuvidovur::records::ActivityRec &activity);
    // Removes the first row of the order (view type 0); false when there is none.
    bool FindOrderItem(const QString &orno);
    // Removes the first row of the activity (view types 2 and 6); false when there is none.
    bool FindActivityItem(const vuvidovur::records::ActivityRec &activity);

    // Whether a row from `firstRow` on shows the activity (order number and line).
    bool IsActivityListed(const vuvidovur::records::ActivityRec &activity, int firstRow = 0) const;
    // Rewrites the cells of an order row from the order number on; colour and flash stay.
    void UpdateOrderItem(int row, const vuvidovur::records::ServiceOrderRec &order);
    // Colours every row anew after the colour procedure or a record changed.
    void RecolorItems();

    // Remove every row of the order (of the activity); the number of rows removed.
    int RemoveOrderItems(const QString &orno);
    int RemoveActivityItems(const vuvidovur::records::ActivityRec &activity);

    // Sorting: by the settings' sort field and direction, and by a header click.
    void SortBySettings();
    void OnHeaderItemClick(int column);
    // The column order shown, in the settings' text form (orpo, acpo).
    QString GetOrderColumnOrderText() const;
    QString GetActivityColumnOrderText() const;

    // Flashing: mark the rows whose work is about to become due or whose interruption has
    // lasted too long; one step shows or hides their flash images; stopping hides them.
    void MarkFlashingItems(const queueflashing::FlashSpans &spans);
    void FlashStep();
    void StopFlashing();
    const queueflashing::CFlashRowList &FlashRows() const { return m_flashRows; }

    // The selection: the first selected row and what it allows.
    void UpdateSelectionState();
    void ClearCommandStates() { m_states = {}; }
    const QueueCommandStates &CommandStates() const { return m_states; }

    int GetItemCount() const;
    int GetColumnCount() const;
    QString CellText(int row, int column) const;
    QString GetHeadingText(int column) const;

    // The rows as the commands and gestures of the board reach them.
    // The first selected row; -1 without one.
    int FirstSelectedRow() const;
    void SelectRow(int row);
    // The row found by a search: the list takes the focus, shows the row below the one before
    // it, and selects it.
    void ShowFoundRow(int row);
    void RemoveRow(int row);
    void RemoveAllRows();
    // Moves a row in front of the row `target` (the end when past the last row) and selects it;
    // the row's new index.
    int MoveRow(int source, int target);
    // The row under a height of the rows' area; -1 below the last row.
    int RowAt(int y) const;
    // Where a row stands in the rows' area.
    QRect RowRect(int row) const;
    // The area that shows the rows: drags start and end there.
    QWidget &RowArea() const;

signals:
    void SelectionChanged();
    void ContextMenuRequested(const QPoint &globalPos);
    void RowDoubleClicked(int row);

public:
    int m_bSortAscending = 1;
    int m_nSortType = int(queuelayouts::SortKind::Text);
    int m_nSettingsSortColumn = -1;
    int m_nListSortColumn = -1;
    // The header the rows are sorted by: the colour column sorts by another column.
    int m_nSortHeaderColumn = -1;
    // 1 when the list's Refresh asked to reload the queue alone; every fill clears it.
    int m_bQueueOnlyRefresh = 0;
    int m_nSelectedRow = -1;
    vuvidovur::records::ServiceOrderRec m_selOrder;
    vuvidovur::records::ActivityRec m_selActivity;
    int m_bFlashPhase = 0;
    // 1 while the frame's flash timer marks rows (a header sort marks them again).
    int m_bListFlashing = 0;

private:
    template<typename Rec>
    void BuildColumns(std::span<const queuelayouts::Column<Rec>> columns, const QString &columnOrder);
    void ApplyColumnOrder(const QString &text);
    QString ColumnOrderText() const;
    queuelayouts::SortKind SortTypeForColumn(int column) const;
    void SortByHeader(int column);
    void SortRows(int column, queuelayouts::SortKind kind, bool ascending);
    template<typename Rec>
    queuetable::QueueRow MakeRow(const Rec &record, std::span<const queuelayouts::Column<Rec>> columns,
                                 const queuerowlooks::RowColour &colour) const;
    template<typename Rec>
    static void SetCells(queuetable::QueueRow &row, const Rec &record,
                         std::span<const queuelayouts::Column<Rec>> columns, int firstColumn);
    void SetColour(queuetable::QueueRow &row, const queuerowlooks::RowColour &colour) const;
    template<typename Rec, typename Records, typename ColourOf>
    void FillRows(std::span<const queuelayouts::Column<Rec>> columns, const Records &records, ColourOf colourOf);
    // The first row from `firstRow` on with the order number (and, for activities, the line).
    int FindRow(const QString &orno, std::optional<qint32> acln, int firstRow = 0) const;
    class QueueIndex;
    queueflashing::FlashFacts FlashFactsOfRow(int row, const QueueIndex &index);
    QString ColourHeading() const;
    QString DurationUnit() const;

    vuvidovur::database::CVuvidovurDoc &m_document;
    queuetable::QueueTableModel *m_model;
    QTableView *m_list;
    bool m_bActivityLayout = false;
    queuerowlooks::RowContext m_context;
    queueflashing::CFlashRowList m_flashRows;
    QueueCommandStates m_states;
    queueflashing::FlashSpans m_lastSpans;
};

#pragma once

#include "vuvidovur/mainwindow/queuelayouts.h"

#include <QWidget>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QTableWidget;

// The unassigned queue: one row per unassigned service order (view type 0) or activity (view
// types 2 and 6) of the document, in the layout of its kind.
class CListCtrlView : public QWidget
{
    Q_OBJECT
public:
    explicit CListCtrlView(vuvidovur::database::CVuvidovurDoc &document, QWidget *parent = nullptr);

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

    // Remove every row of the order (of the activity); the number of rows removed.
    int RemoveOrderItems(const QString &orno);
    int RemoveActivityItems(const vuvidovur::records::ActivityRec &activity);

    // Sorting: by the settings' sort field and direction, and by a header click.
    void SortBySettings();
    void OnHeaderItemClick(int column);
    // The column order shown, in the settings' text form (orpo, acpo).
    QString GetOrderColumnOrderText() const;
    QString GetActivityColumnOrderText() const;

    int GetItemCount() const;
    int GetColumnCount() const;
    QString CellText(int row, int column) const;
    QTableWidget &List() { return *m_list; }

    int m_bSortAscending = 1;
    int m_nSortType = int(queuelayouts::SortKind::Text);
    int m_nSettingsSortColumn = -1;
    int m_nListSortColumn = -1;

private:
    template<typename Rec>
    void BuildColumns(std::span<const queuelayouts::Column<Rec>> columns, const QString &columnOrder);
    void ApplyColumnOrder(const QString &text);
    QString ColumnOrderText() const;
    queuelayouts::SortKind SortTypeForColumn(int column) const;
    void SortRows(int column, queuelayouts::SortKind kind, bool ascending);
    template<typename Rec>
    void InsertItem(int row, const Rec &record, std::span<const queuelayouts::Column<Rec>> columns, int colour);
    QString ColourHeading() const;
    QString DurationUnit() const;

    vuvidovur::database::CVuvidovurDoc &m_document;
    QTableWidget *m_list;
    bool m_bActivityLayout = false;
};

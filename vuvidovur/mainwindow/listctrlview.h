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

    int GetItemCount() const;
    int GetColumnCount() const;
    QString CellText(int row, int column) const;
    QTableWidget &List() { return *m_list; }

private:
    template<typename Rec>
    void BuildColumns(std::span<const queuelayouts::Column<Rec>> columns);
    template<typename Rec>
    void InsertItem(int row, const Rec &record, std::span<const queuelayouts::Column<Rec>> columns, int colour);
    QString ColourHeading() const;
    QString DurationUnit() const;

    vuvidovur::database::CVuvidovurDoc &m_document;
    QTableWidget *m_list;
};

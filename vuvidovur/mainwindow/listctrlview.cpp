#include "vuvidovur/mainwindow/listctrlview.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/resources/stringtable.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;
using namespace vuvidovur::resources;


using namespace queuelayouts;

namespace {

// The colour procedures of the settings.
enum ColourProcedure { ByStatus = 0, ByPriority = 1, ByServiceType = 2 };
constexpr int kColourHeadings[] = {59581, 59583, 59582};

// A Windows colour value (red in the low byte).
QColor FromWindowsColour(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

} // namespace

CListCtrlView::CListCtrlView(CVuvidovurDoc &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_list(new QTableWidget(this))
{
    m_list->setObjectName(QStringLiteral("queueList"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

QString CListCtrlView::ColourHeading() const
{
    const int procedure = m_document.m_settings.crla;
    return procedure >= ByStatus && procedure <= ByServiceType ? LoadResourceString(kColourHeadings[procedure])
                                                                : QString();
}

QString CListCtrlView::DurationUnit() const
{
    QString parameters;
    m_document.m_erp.GetParameterData(parameters);
    CFieldTokenizer fields;
    fields.SetText(parameters);
    fields.SetDelimiters(CFieldTokenizer::ErpRecordDelimiter());
    return fields.NextToken();
}

template<typename Rec>
void CListCtrlView::BuildColumns(std::span<const Column<Rec>> columns)
{
    const QString unit = DurationUnit();
    ClearList();
    m_list->setColumnCount(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        const QString heading = c == ColourColumn ? ColourHeading() : HeadingText(columns[c].heading, unit);
        m_list->setHorizontalHeaderItem(c, new QTableWidgetItem(heading));
        // The design's width, or the heading's where this font needs more.
        const int headingWidth = m_list->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 16;
        m_list->setColumnWidth(c, std::max(columns[c].width, headingWidth));
    }
}

void CListCtrlView::BuildOrderColumns()
{
    BuildColumns(OrderColumns());
}

void CListCtrlView::BuildActivityColumns()
{
    BuildColumns(ActivityColumns());
}

void CListCtrlView::ClearList()
{
    m_list->setRowCount(0);
    m_list->setColumnCount(0);
}

void CListCtrlView::FillOrders()
{
    m_list->setUpdatesEnabled(false);
    for (const ServiceOrderRec &order : m_document.m_queueOrders)
        InsertOrderItem(-1, order);
    m_list->setUpdatesEnabled(true);
}

void CListCtrlView::FillActivities()
{
    m_list->setUpdatesEnabled(false);
    for (const ActivityRec &activity : m_document.m_queueActivities)
        InsertActivityItem(-1, activity);
    m_list->setUpdatesEnabled(true);
}

template<typename Rec>
void CListCtrlView::InsertItem(int row, const Rec &record, std::span<const Column<Rec>> columns, int colour)
{
    if (row < 0)
        row = m_list->rowCount();
    m_list->insertRow(row);
    for (int c = 0; c < int(columns.size()); ++c) {
        auto *item = new QTableWidgetItem(columns[c].text ? columns[c].text(record) : QString());
        m_list->setItem(row, c, item);
    }
    if (colour >= 0)
        m_list->item(row, ColourColumn)->setBackground(FromWindowsColour(colour));
}

void CListCtrlView::InsertOrderItem(int row, const ServiceOrderRec &order)
{
    const UserSettingsRec &settings = m_document.m_settings;
    double bound = -1;
    int colour = -1;
    if (settings.crla == ByPriority)
        colour = m_document.OrderPriorityColor(order.lftm, bound);
    InsertItem(row, order, OrderColumns(), colour);
}

void CListCtrlView::InsertActivityItem(int row, const ActivityRec &activity)
{
    const int colour =
        m_document.m_settings.crla == ByServiceType ? m_document.ServiceTypeColor(activity.cstp) : -1;
    InsertItem(row, activity, ActivityColumns(), colour);
}

bool CListCtrlView::FindOrderItem(const QString &orno)
{
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (CellText(row, OrderNumberColumn) == orno) {
            m_list->removeRow(row);
            return true;
        }
    }
    return false;
}

bool CListCtrlView::FindActivityItem(const ActivityRec &activity)
{
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (CellText(row, OrderNumberColumn) == activity.orno
            && TextToInt(CellText(row, ActivityLineColumn)) == activity.acln) {
            m_list->removeRow(row);
            return true;
        }
    }
    return false;
}

int CListCtrlView::GetItemCount() const
{
    return m_list->rowCount();
}

int CListCtrlView::GetColumnCount() const
{
    return m_list->columnCount();
}

QString CListCtrlView::CellText(int row, int column) const
{
    const QTableWidgetItem *item = m_list->item(row, column);
    return item ? item->text() : QString();
}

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
constexpr int kSortValueRole = Qt::UserRole + 1;

// The colour column sorts by another column in the status and service-type procedures.
constexpr int kActivityServiceTypeColumn = 7;

// Compares two cells of a column as its sort kind says: numbers as numbers, dates and
// statuses by the value kept with the cell, texts in the user's language.
int CompareCells(const QTableWidgetItem *a, const QTableWidgetItem *b, SortKind kind)
{
    const QString left = a ? a->text() : QString();
    const QString right = b ? b->text() : QString();
    const auto compareNumbers = [](double x, double y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (kind) {
    case SortKind::Integer:
        return compareNumbers(double(left.trimmed().toLongLong()), double(right.trimmed().toLongLong()));
    case SortKind::Double: return compareNumbers(left.trimmed().toDouble(), right.trimmed().toDouble());
    case SortKind::Date:
    case SortKind::NoCase:
        if (a && b && a->data(kSortValueRole).isValid() && b->data(kSortValueRole).isValid())
            return compareNumbers(a->data(kSortValueRole).toDouble(), b->data(kSortValueRole).toDouble());
        break;
    default: break;
    }
    return QString::localeAwareCompare(left, right);
}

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
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &CListCtrlView::OnHeaderItemClick);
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
void CListCtrlView::BuildColumns(std::span<const Column<Rec>> columns, const QString &columnOrder)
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
    ApplyColumnOrder(columnOrder);
}

void CListCtrlView::BuildOrderColumns()
{
    m_bActivityLayout = false;
    BuildColumns(OrderColumns(), m_document.m_settings.orpo);
}

void CListCtrlView::BuildActivityColumns()
{
    m_bActivityLayout = true;
    BuildColumns(ActivityColumns(), m_document.m_settings.acpo);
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
    SortBySettings();
    m_list->setUpdatesEnabled(true);
}

void CListCtrlView::FillActivities()
{
    m_list->setUpdatesEnabled(false);
    for (const ActivityRec &activity : m_document.m_queueActivities)
        InsertActivityItem(-1, activity);
    SortBySettings();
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
        if (columns[c].sortValue)
            item->setData(kSortValueRole, columns[c].sortValue(record));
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
    const int colour = m_document.m_settings.crla == ByServiceType ? m_document.ServiceTypeColor(activity.cstp) : -1;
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

int CListCtrlView::RemoveOrderItems(const QString &orno)
{
    int removed = 0;
    while (FindOrderItem(orno))
        ++removed;
    return removed;
}

int CListCtrlView::RemoveActivityItems(const ActivityRec &activity)
{
    int removed = 0;
    while (FindActivityItem(activity))
        ++removed;
    return removed;
}

SortKind CListCtrlView::SortTypeForColumn(int column) const
{
    if (m_bActivityLayout) {
        const auto columns = ActivityColumns();
        return column >= 0 && column < int(columns.size()) ? columns[column].sort : SortKind::Text;
    }
    const auto columns = OrderColumns();
    return column >= 0 && column < int(columns.size()) ? columns[column].sort : SortKind::Text;
}

void CListCtrlView::SortRows(int column, SortKind kind, bool ascending)
{
    if (column < 0 || column >= m_list->columnCount())
        return;
    const int rows = m_list->rowCount();
    const int columns = m_list->columnCount();
    std::vector<std::vector<QTableWidgetItem *>> cells(rows, std::vector<QTableWidgetItem *>(columns));
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c)
            cells[row][c] = m_list->takeItem(row, c);
    std::stable_sort(cells.begin(), cells.end(), [column, kind, ascending](const auto &a, const auto &b) {
        const int order = CompareCells(a[column], b[column], kind);
        return ascending ? order < 0 : order > 0;
    });
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c)
            m_list->setItem(row, c, cells[row][c]);
}

void CListCtrlView::SortBySettings()
{
    const UserSettingsRec &settings = m_document.m_settings;
    const int field = TextToInt(m_bActivityLayout ? settings.dsua : settings.dsuo);
    const int column = m_bActivityLayout ? ActivitySortColumn(field) : OrderSortColumn(field);
    if (settings.dspr == 0 || column < 0)
        return;
    m_bSortAscending = settings.dspr == 1;
    if (column != m_nSettingsSortColumn) {
        m_nListSortColumn = column;
        m_nSettingsSortColumn = column;
    }
    m_nSortType = int(SortTypeForColumn(m_nListSortColumn));
    SortRows(m_nListSortColumn, SortKind(m_nSortType), m_bSortAscending != 0);
}

void CListCtrlView::OnHeaderItemClick(int column)
{
    const int previous = m_nListSortColumn;
    m_nListSortColumn = column;
    m_bSortAscending = column == previous ? !m_bSortAscending : 1;
    SortKind kind = SortTypeForColumn(column);
    const int statusColumn = m_bActivityLayout ? ActivityStatusColumn : OrderStatusColumn;
    if (column == ColourColumn) {
        const int procedure = m_document.m_settings.crla;
        const bool byStatus = procedure == ByStatus || (!m_bActivityLayout && procedure == ByServiceType);
        if (byStatus) {
            m_bSortAscending = column == previous ? m_bSortAscending : 0;
            m_nListSortColumn = statusColumn;
            kind = SortKind::NoCase;
        } else if (m_bActivityLayout && procedure == ByServiceType) {
            m_bSortAscending = column == previous ? m_bSortAscending : 0;
            m_nListSortColumn = kActivityServiceTypeColumn;
            kind = SortTypeForColumn(kActivityServiceTypeColumn);
        } else if (procedure != ByPriority) {
            m_bSortAscending = previous == column ? !m_bSortAscending : m_bSortAscending;
        }
    } else if (column == statusColumn) {
        kind = SortKind::NoCase;
    }
    m_nSortType = int(kind);
    SortRows(m_nListSortColumn, kind, m_bSortAscending != 0);
}

void CListCtrlView::ApplyColumnOrder(const QString &text)
{
    QHeaderView *header = m_list->horizontalHeader();
    const std::vector<int> order = ColumnOrderFromText(text, m_list->columnCount());
    for (int position = 0; position < int(order.size()); ++position)
        header->moveSection(header->visualIndex(order[position]), position);
}

QString CListCtrlView::ColumnOrderText() const
{
    const QHeaderView *header = m_list->horizontalHeader();
    std::vector<int> order(m_list->columnCount());
    for (int position = 0; position < int(order.size()); ++position)
        order[position] = header->logicalIndex(position);
    return queuelayouts::ColumnOrderText(order);
}

QString CListCtrlView::GetOrderColumnOrderText() const
{
    return m_bActivityLayout ? QString() : ColumnOrderText();
}

QString CListCtrlView::GetActivityColumnOrderText() const
{
    return m_bActivityLayout ? ColumnOrderText() : QString();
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

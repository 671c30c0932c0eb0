#include "vuvidovur/mainwindow/listctrlview.h"

#include "platform/ui/tablecolumns.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/records/transfermime.h"
#include "vuvidovur/resources/stringtable.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;
using namespace vuvidovur::resources;

using namespace queuelayouts;
using namespace queuerowlooks;

namespace {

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

constexpr int kActivitiesByEngineer = 2;
constexpr int kActivitiesByOrder = 6;
// Statuses past Released allow no planning; appointments need the ERP's planning method.
constexpr qint32 kReleased = 15;
constexpr qint32 kOrderPlanningMethod = 10;
constexpr qint32 kActivityPlanningMethod = 5;

// Whether the clipboard holds a planning item a board of the view type takes.
bool ClipboardOffers(int viewType)
{
    return !vuvidovur::records::OfferedTransferFormat(QApplication::clipboard()->mimeData(), viewType).isEmpty();
}

} // namespace

// The document's unassigned orders and activities by their keys, for passes over every row.
class CListCtrlView::QueueIndex
{
public:
    explicit QueueIndex(const CVuvidovurDoc &document)
    {
        // The first record of a key counts, as a search through the list would find it.
        for (const ServiceOrderRec &order : document.m_queueOrders)
            if (!m_orders.contains(order.orno))
                m_orders.insert(order.orno, &order);
        for (const ActivityRec &activity : document.m_queueActivities) {
            const QString key = ActivityKey(activity.orno, QString::number(activity.acln));
            if (!m_activities.contains(key))
                m_activities.insert(key, &activity);
        }
    }
    const ServiceOrderRec *Order(const QString &orno) const { return m_orders.value(orno); }
    const ActivityRec *Activity(const QString &orno, const QString &lineCell) const
    {
        return m_activities.value(ActivityKey(orno, QString::number(TextToInt(lineCell))));
    }

private:
    static QString ActivityKey(const QString &orno, const QString &line) { return orno + QChar(1) + line; }

    QHash<QString, const ServiceOrderRec *> m_orders;
    QHash<QString, const ActivityRec *> m_activities;
};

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
    m_list->setIconSize(ImageSize);
    m_list->setTextElideMode(Qt::ElideRight);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CListCtrlView::UpdateSelectionState);
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &CListCtrlView::OnHeaderItemClick);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void CListCtrlView::SetViewContext(int viewType, const QString &viewOrder)
{
    m_context = {viewType, viewOrder};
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
        ui::SetColumnWidthFittingHeading(*m_list, c, columns[c].width);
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
    m_bQueueOnlyRefresh = 0;
    m_list->setUpdatesEnabled(true);
}

void CListCtrlView::FillActivities()
{
    m_list->setUpdatesEnabled(false);
    for (const ActivityRec &activity : m_document.m_queueActivities)
        InsertActivityItem(-1, activity);
    SortBySettings();
    m_bQueueOnlyRefresh = 0;
    m_list->setUpdatesEnabled(true);
}

template<typename Rec>
void CListCtrlView::SetCells(int row, const Rec &record, std::span<const Column<Rec>> columns, int firstColumn)
{
    for (int c = firstColumn; c < int(columns.size()); ++c) {
        auto *item = new QTableWidgetItem(columns[c].text ? columns[c].text(record) : QString());
        if (columns[c].sortValue)
            item->setData(kSortValueRole, columns[c].sortValue(record));
        if (columns[c].yesNo)
            item->setIcon(Image(item->text() == YesNoText(1) ? YesImage : NoImage));
        m_list->setItem(row, c, item);
    }
}

template<typename Rec>
void CListCtrlView::InsertItem(int row, const Rec &record, std::span<const Column<Rec>> columns,
                               const RowColour &colour)
{
    if (row < 0 || row > m_list->rowCount())
        row = m_list->rowCount();
    m_list->insertRow(row);
    SetCells(row, record, columns, ColourColumn);
    SetColourCell(row, colour);
}

void CListCtrlView::SetColourCell(int row, const RowColour &colour)
{
    auto *item = new QTableWidgetItem(ColourText(m_document.m_settings.crla, colour.priority));
    item->setIcon(ColourSwatch(colour.colour));
    m_list->setItem(row, ColourColumn, item);
}

void CListCtrlView::InsertOrderItem(int row, const ServiceOrderRec &order)
{
    InsertItem(row, order, OrderColumns(), OrderRowColor(m_document, &order));
}

void CListCtrlView::InsertActivityItem(int row, const ActivityRec &activity)
{
    InsertItem(row, activity, ActivityColumns(), ActivityRowColor(m_document, m_context, activity.orno, &activity));
}

void CListCtrlView::UpdateOrderItem(int row, const ServiceOrderRec &order)
{
    if (row < 0 || row >= m_list->rowCount() || m_bActivityLayout)
        return;
    SetCells(row, order, OrderColumns(), OrderNumberColumn);
}

void CListCtrlView::RecolorItems()
{
    if (QTableWidgetItem *heading = m_list->horizontalHeaderItem(ColourColumn))
        heading->setText(ColourHeading());
    const QueueIndex index(m_document);
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const QString orno = CellText(row, OrderNumberColumn);
        SetColourCell(row, m_bActivityLayout ? ActivityRowColor(m_document, m_context, orno,
                                                                index.Activity(orno, CellText(row, ActivityLineColumn)))
                                             : OrderRowColor(m_document, index.Order(orno)));
    }
}

bool CListCtrlView::IsActivityListed(const ActivityRec &activity, int firstRow) const
{
    for (int row = std::max(firstRow, 0); row < m_list->rowCount(); ++row)
        if (CellText(row, OrderNumberColumn) == activity.orno
            && TextToInt(CellText(row, ActivityLineColumn)) == activity.acln)
            return true;
    return false;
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
        m_nSortHeaderColumn = column;
    }
    m_nSortType = int(SortTypeForColumn(m_nListSortColumn));
    SortRows(m_nListSortColumn, SortKind(m_nSortType), m_bSortAscending != 0);
}

void CListCtrlView::OnHeaderItemClick(int column)
{
    StopFlashing();
    SortByHeader(column);
    if (m_document.m_settings.flyn && m_bListFlashing)
        MarkFlashingItems(m_lastSpans); // the rows moved: mark them where they stand now
}

void CListCtrlView::SortByHeader(int column)
{
    // The same header clicked again reverses the direction, the colour column's too, although
    // its rows are sorted by the column its colours stand for.
    const int previous = m_nSortHeaderColumn;
    m_nSortHeaderColumn = column;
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

// --- flashing --------------------------------------------------------------------------------

queueflashing::FlashFacts CListCtrlView::FlashFactsOfRow(int row, const QueueIndex &index)
{
    const QString orno = CellText(row, OrderNumberColumn);
    const ServiceOrderRec *order = index.Order(orno);
    if (!m_bActivityLayout)
        return order ? queueflashing::FlashFacts{order->osta, order->pstm, order->pftm, order->ityn != 0}
                     : queueflashing::FlashFacts{};
    const ActivityRec *activity = index.Activity(orno, CellText(row, ActivityLineColumn));
    if (!activity)
        return {};
    // The interruption is the order's; an order not queued in this view is read from the database.
    const bool interrupted = order ? order->ityn != 0 : m_document.m_db.GetInterruptionFromOrder(orno) != 0;
    return {activity->asta, activity->assignmentPstm, activity->assignmentPftm, interrupted};
}

void CListCtrlView::SetFlashImage(int row, RowImage image)
{
    if (QTableWidgetItem *item = m_list->item(row, FlashColumn))
        item->setIcon(image == NoImage ? QIcon() : Image(image));
}

void CListCtrlView::MarkFlashingItems(const queueflashing::FlashSpans &spans)
{
    m_lastSpans = spans;
    m_bListFlashing = 1;
    m_flashRows.clear();
    const bool queueView = m_context.viewType == 0 || m_context.viewType == kActivitiesByEngineer
                           || m_context.viewType == kActivitiesByOrder;
    if (!queueView)
        return;
    const QueueIndex index(m_document);
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const RowImage image = queueflashing::FlashImage(FlashFactsOfRow(row, index), spans);
        if (image == NoImage)
            continue;
        SetFlashImage(row, image);
        m_flashRows.push_back({row, image});
    }
}

void CListCtrlView::FlashStep()
{
    for (const queueflashing::FlashRow &flash : m_flashRows)
        SetFlashImage(flash.row, m_bFlashPhase ? NoImage : flash.image);
    m_bFlashPhase = !m_bFlashPhase;
}

void CListCtrlView::StopFlashing()
{
    for (int row = 0; row < m_list->rowCount(); ++row)
        SetFlashImage(row, NoImage);
}

// --- selection -------------------------------------------------------------------------------

void CListCtrlView::UpdateSelectionState()
{
    const int copy = m_states.copy;
    m_states = {};
    m_states.copy = copy;
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    const int row = ranges.isEmpty() ? -1 : ranges.first().topRow();
    if (row < 0 || row >= m_list->rowCount()) {
        m_states.copy = 0;
        m_nSelectedRow = -1;
        return;
    }
    m_nSelectedRow = row;
    m_states.cut = 1;
    const qint32 planningMethod = m_document.m_nPlanningMethod;
    if (m_context.viewType == 0) {
        m_states.copy = 0;
        m_selOrder = {};
        m_selOrder.orno = CellText(row, OrderNumberColumn);
        m_document.m_queueOrders.Find(m_selOrder);
        m_states.activitiesByOrder = 1;
        if (m_selOrder.osta == kReleased)
            m_states.removeInterruption = m_selOrder.ityn;
        if (m_selOrder.osta <= kReleased && planningMethod == kOrderPlanningMethod)
            (m_selOrder.appo ? m_states.removeAppointment : m_states.appointment) = 1;
        if (m_selOrder.osta > kReleased)
            m_states.cut = 0;
        m_states.paste = ClipboardOffers(m_context.viewType);
    } else if (m_context.viewType == kActivitiesByEngineer || m_context.viewType == kActivitiesByOrder) {
        m_selActivity = {};
        m_selActivity.orno = CellText(row, OrderNumberColumn);
        m_selActivity.acln = TextToInt(CellText(row, ActivityLineColumn));
        m_document.m_queueActivities.Find(m_selActivity);
        m_states.activitiesByOrder = m_context.viewType == kActivitiesByEngineer;
        if (m_selActivity.asta <= kReleased && planningMethod == kActivityPlanningMethod)
            (m_selActivity.appo ? m_states.removeAppointment : m_states.appointment) = 1;
        if (m_selActivity.asta > kReleased) {
            m_states.cut = 0;
            m_states.copy = 0;
        }
        m_states.paste = ClipboardOffers(m_context.viewType);
    }
}

/*
 * Shows the document's queued orders or activities as a table, with row colours, sorting, flashing
 * images and the command states of the selected row. The columns are built before the rows are
 * filled, and building them sets the layout flag by which later calls choose between order and
 * activity columns. Rows hold cell texts instead of pointers to records, so the way back to a
 * record goes through the order and line number in the cells. Flash marks are kept by row number
 * and must be set again whenever sorting moves the rows.
 */
#include "vuvidovur/mainwindow/listctrlview.h"

#include "platform/ui/tablecolumns.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/queuetablemodel.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/records/transfermime.h"
#include "vuvidovur/resources/stringtable.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;
using namespace vuvidovur::resources;

using namespace queuelayouts;
using namespace queuerowlooks;
using queuetable::QueueRow;

namespace {

constexpr int kColourHeadings[] = {59581, 59583, 59582};

// The colour column sorts by another column in the status and service-type procedures.
constexpr int kActivityServiceTypeColumn = 7;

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
    // Hashes the queues once, so that a pass over the table does not search a list for every row.
    // The pointers lead into the document's lists and hold only while those are unchanged, which
    // is why an index is built for one pass and not kept.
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
    // Gives null when the order is not in the document's queue; callers have to expect that.
    const ServiceOrderRec *Order(const QString &orno) const { return m_orders.value(orno); }
    const ActivityRec *Activity(const QString &orno, const QString &lineCell) const
    {
        // The cell text is turned into a number and back so that it has the same form as the keys
        // built from acln.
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
    , m_model(new queuetable::QueueTableModel(this))
    , m_list(new QTableView(this))
{
    m_list->setObjectName(QStringLiteral("queueList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    // Dragging a heading changes its visual position only. The column numbers used throughout this
    // class are logical ones and stay the same.
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->setIconSize(ImageSize);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection model exists only once the model is set, so this connection has to follow
    // setModel. The states are updated before the signal goes out, so its receivers read those of
    // the new selection.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateSelectionState();
        emit SelectionChanged();
    });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &CListCtrlView::OnHeaderItemClick);
    // The position arrives in coordinates of the viewport, not of the whole table with its header,
    // so the viewport has to map it.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { emit ContextMenuRequested(m_list->viewport()->mapToGlobal(at)); });
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit RowDoubleClicked(index.row()); });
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
    // The colouring procedure serves as index into the headings, so a value outside the three
    // known ones must be stopped here; it gets an empty heading.
    const int procedure = m_document.m_settings.crla;
    return procedure >= ByStatus && procedure <= ByServiceType ? LoadResourceString(kColourHeadings[procedure])
                                                               : QString();
}

// The unit is the first field of the ERP's parameter record, cut off at the record delimiter.
QString CListCtrlView::DurationUnit() const
{
    QString parameters;
    m_document.m_erp.GetParameterData(parameters);
    CFieldTokenizer fields;
    fields.SetText(parameters);
    fields.SetDelimiters(CFieldTokenizer::ErpRecordDelimiter());
    return fields.NextToken();
}

// Sets up the table for one layout, discarding the rows and columns it had. The model gets the
// columns first, since widths and order can be applied only to header sections that exist.
template<typename Rec>
void CListCtrlView::BuildColumns(std::span<const Column<Rec>> columns, const QString &columnOrder)
{
    const QString unit = DurationUnit();
    ClearList();
    QStringList headings;
    std::vector<queuetable::ColumnTraits> traits;
    for (int c = 0; c < int(columns.size()); ++c) {
        // The colour column's heading follows the colouring procedure; the others come from the
        // column table, with the duration unit at hand for those that show it.
        headings << (c == ColourColumn ? ColourHeading() : HeadingText(columns[c].heading, unit));
        traits.push_back({columns[c].yesNo, bool(columns[c].sortValue)});
    }
    m_model->SetColumns(headings, std::move(traits));
    for (int c = 0; c < int(columns.size()); ++c)
        ui::SetColumnWidthFittingHeading(*m_list, c, columns[c].width);
    ApplyColumnOrder(columnOrder);
}

void CListCtrlView::BuildOrderColumns()
{
    // The flag has to agree with the columns in the table, because sorting, recolouring and row
    // updates use it to tell what a cell means.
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
    m_model->RemoveAllRows();
    m_model->SetColumns({}, {});
}

// Builds the rows in full and hands them to the model in one call, then sorts once. It does not
// empty the table itself.
template<typename Rec, typename Records, typename ColourOf>
void CListCtrlView::FillRows(std::span<const Column<Rec>> columns, const Records &records, ColourOf colourOf)
{
    std::vector<QueueRow> rows;
    for (const Rec &record : records)
        rows.push_back(MakeRow(record, columns, colourOf(record)));
    m_model->AppendQueueRows(std::move(rows));
    SortBySettings();
    m_bQueueOnlyRefresh = 0;
}

void CListCtrlView::FillOrders()
{
    FillRows(OrderColumns(), m_document.m_queueOrders,
             [this](const ServiceOrderRec &order) { return OrderRowColor(m_document, &order); });
}

void CListCtrlView::FillActivities()
{
    FillRows(ActivityColumns(), m_document.m_queueActivities, [this](const ActivityRec &activity) {
        return ActivityRowColor(m_document, m_context, activity.orno, &activity);
    });
}

// Writes the cells from firstColumn on and keeps those before it. Sort values are stored without
// gaps, in slots counted over just the columns that have one, so the loop has to start at column 0
// even when the first cells are kept.
template<typename Rec>
void CListCtrlView::SetCells(QueueRow &row, const Rec &record, std::span<const Column<Rec>> columns, int firstColumn)
{
    row.TruncateCells(firstColumn);
    int slot = 0;
    for (int c = 0; c < int(columns.size()); ++c) {
        // A column without a text function still gets an empty cell, as leaving it out would shift
        // the cells after it.
        if (c >= firstColumn)
            row.AppendCell(columns[c].text ? columns[c].text(record) : QString());
        if (!columns[c].sortValue)
            continue;
        if (c >= firstColumn) {
            // With sort values on columns 2 and 4 and firstColumn 3, column 2 merely counts slot
            // 0, and column 4 writes slot 1. The resize takes the larger size, so values already
            // stored are not cut off.
            row.sortValues.resize(std::max(row.sortValues.size(), size_t(slot) + 1));
            row.sortValues[size_t(slot)] = columns[c].sortValue(record);
        }
        ++slot;
    }
}

template<typename Rec>
QueueRow CListCtrlView::MakeRow(const Rec &record, std::span<const Column<Rec>> columns, const RowColour &colour) const
{
    QueueRow row;
    SetCells(row, record, columns, ColourColumn);
    row.Compact();
    SetColour(row, colour);
    return row;
}

// The colour is kept apart from the cells, so RecolorItems can change it without the record being
// written again.
void CListCtrlView::SetColour(QueueRow &row, const RowColour &colour) const
{
    row.colourText = ColourText(m_document.m_settings.crla, colour.priority);
    row.colour = colour.colour;
}

// The row is not sorted in: it goes to the position asked for, and FillRows is where the settings'
// order is applied.
void CListCtrlView::InsertOrderItem(int row, const ServiceOrderRec &order)
{
    m_model->InsertQueueRow(row, MakeRow(order, OrderColumns(), OrderRowColor(m_document, &order)));
}

void CListCtrlView::InsertActivityItem(int row, const ActivityRec &activity)
{
    m_model->InsertQueueRow(
        row, MakeRow(activity, ActivityColumns(), ActivityRowColor(m_document, m_context, activity.orno, &activity)));
}

// Ignores a row outside the table and any call while activities are shown. Cells are rewritten
// from the order number on, so the row keeps its colour until RecolorItems runs.
void CListCtrlView::UpdateOrderItem(int row, const ServiceOrderRec &order)
{
    if (row < 0 || row >= GetItemCount() || m_bActivityLayout)
        return;
    m_model->ChangeRow(row,
                       [&order](QueueRow &queueRow) { SetCells(queueRow, order, OrderColumns(), OrderNumberColumn); });
}

// Applies the current colouring procedure to the heading and the rows in place, without sorting
// again. A row whose record has left the queue passes null to the colour functions.
void CListCtrlView::RecolorItems()
{
    m_model->SetHeading(ColourColumn, ColourHeading());
    const QueueIndex index(m_document);
    for (int row = 0; row < GetItemCount(); ++row) {
        const QString orno = CellText(row, OrderNumberColumn);
        const RowColour colour =
            m_bActivityLayout
                ? ActivityRowColor(m_document, m_context, orno, index.Activity(orno, CellText(row, ActivityLineColumn)))
                : OrderRowColor(m_document, index.Order(orno));
        m_model->ChangeRow(row, [this, &colour](QueueRow &queueRow) { SetColour(queueRow, colour); });
    }
}

// Gives the first matching row from firstRow on, or -1. Without acln the order number alone
// decides; with it, the line cell is compared as a number. A negative firstRow starts at the top.
int CListCtrlView::FindRow(const QString &orno, std::optional<qint32> acln, int firstRow) const
{
    for (int row = std::max(firstRow, 0); row < GetItemCount(); ++row)
        if (m_model->Cell(row, OrderNumberColumn) == orno
            && (!acln || TextToInt(m_model->Cell(row, ActivityLineColumn).toString()) == *acln))
            return row;
    return -1;
}

bool CListCtrlView::IsActivityListed(const ActivityRec &activity, int firstRow) const
{
    return FindRow(activity.orno, activity.acln, firstRow) >= 0;
}

// Removes the first row of the order as well as finding it; the result tells whether there was
// one. RemoveOrderItems relies on this, since its loop ends only because each hit takes a row
// away.
bool CListCtrlView::FindOrderItem(const QString &orno)
{
    const int row = FindRow(orno, std::nullopt);
    m_model->RemoveQueueRow(row);
    return row >= 0;
}

// Removes the row it finds, like FindOrderItem. To look without changing the table, use
// IsActivityListed.
bool CListCtrlView::FindActivityItem(const ActivityRec &activity)
{
    const int row = FindRow(activity.orno, activity.acln);
    m_model->RemoveQueueRow(row);
    return row >= 0;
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

// A column outside the current layout sorts as text instead of being read past the end of the
// column table.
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
    m_model->SortRows(column, kind, ascending);
}

// Sorts by the user's settings: dspr 0 means no sorting, 1 ascending and other values descending.
// An unknown sort field gives a negative column and leaves the rows as they are.
void CListCtrlView::SortBySettings()
{
    const UserSettingsRec &settings = m_document.m_settings;
    const int field = TextToInt(m_bActivityLayout ? settings.dsua : settings.dsuo);
    const int column = m_bActivityLayout ? ActivitySortColumn(field) : OrderSortColumn(field);
    if (settings.dspr == 0 || column < 0)
        return;
    m_bSortAscending = settings.dspr == 1;
    // A column chosen by header survives a refill while the setting is unchanged. With setting
    // column 3 and a click on header 5, the next fill still sorts by 5, but in the settings'
    // direction; a setting changed to 4 takes over again.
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
    // The images are cleared while the row numbers still fit. StopFlashing leaves m_bListFlashing
    // alone, so the test after the sort still knows whether the rows were flashing.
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
    // A heading clicked for the first time sorts ascending, and a repeated click reverses that.
    // The branches below may change this for the colour column.
    m_bSortAscending = column == previous ? !m_bSortAscending : 1;
    SortKind kind = SortTypeForColumn(column);
    const int statusColumn = m_bActivityLayout ? ActivityStatusColumn : OrderStatusColumn;
    if (column == ColourColumn) {
        const int procedure = m_document.m_settings.crla;
        // Orders sort by status in the service-type procedure too; activities have a service-type
        // column of their own for it.
        const bool byStatus = procedure == ByStatus || (!m_bActivityLayout && procedure == ByServiceType);
        if (byStatus) {
            // Here the first click sorts descending. On a second click the line above has already
            // turned 0 into 1, so the value is kept; reversing it again would undo the click.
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
        // Status texts are compared without regard to case here, whatever kind the column table
        // names, as in the colour branch above.
        kind = SortKind::NoCase;
    }
    m_nSortType = int(kind);
    SortRows(m_nListSortColumn, kind, m_bSortAscending != 0);
}

// Places the columns from left to right, so a move to one position leaves those before it
// untouched. The visual index is asked for anew each time, because earlier moves shift the rest:
// for order 2, 0, 1 the first move already brings 0 and 1 to their places.
void CListCtrlView::ApplyColumnOrder(const QString &text)
{
    QHeaderView *header = m_list->horizontalHeader();
    const std::vector<int> order = ColumnOrderFromText(text, GetColumnCount());
    for (int position = 0; position < int(order.size()); ++position)
        header->moveSection(header->visualIndex(order[position]), position);
}

QString CListCtrlView::ColumnOrderText() const
{
    const QHeaderView *header = m_list->horizontalHeader();
    std::vector<int> order(GetColumnCount());
    for (int position = 0; position < int(order.size()); ++position)
        order[position] = header->logicalIndex(position);
    // The qualified name is needed: without it, the call would find this member function instead
    // of the one that turns the numbers into text.
    return queuelayouts::ColumnOrderText(order);
}

QString CListCtrlView::GetOrderColumnOrderText() const
{
    // Empty while activities are shown, because the header then holds their column order and not
    // that of the orders.
    return m_bActivityLayout ? QString() : ColumnOrderText();
}

QString CListCtrlView::GetActivityColumnOrderText() const
{
    return m_bActivityLayout ? ColumnOrderText() : QString();
}

int CListCtrlView::GetItemCount() const
{
    return m_model->rowCount();
}

int CListCtrlView::GetColumnCount() const
{
    return m_model->columnCount();
}

QString CListCtrlView::CellText(int row, int column) const
{
    return m_model->Cell(row, column).toString();
}

QString CListCtrlView::GetHeadingText(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Takes the smallest top row over the selected ranges, as their sequence need not follow the rows;
// -1 means no selection.
int CListCtrlView::FirstSelectedRow() const
{
    int first = -1;
    for (const QItemSelectionRange &range : m_list->selectionModel()->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

void CListCtrlView::SelectRow(int row)
{
    m_list->selectRow(row);
}

void CListCtrlView::ShowFoundRow(int row)
{
    m_list->setFocus();
    // Scrolls to the row above the found one, so that its neighbour stays in sight; for row 0 the
    // value is held at 0.
    m_list->scrollTo(m_model->index(std::max(row - 1, 0), 0), QAbstractItemView::PositionAtTop);
    m_list->selectRow(row);
}

void CListCtrlView::RemoveRow(int row)
{
    m_model->RemoveQueueRow(row);
}

void CListCtrlView::RemoveAllRows()
{
    m_model->RemoveAllRows();
}

int CListCtrlView::MoveRow(int source, int target)
{
    m_model->MoveQueueRow(source, target);
    // The target is a position counted before the row is taken out. Moving row 1 to 4 shifts the
    // rows between up by one and lands it on 3, while moving row 4 to 1 lands it on 1.
    const int moved = target < source ? target : target - 1;
    m_list->selectRow(moved);
    return moved;
}

int CListCtrlView::RowAt(int y) const
{
    return m_list->rowAt(y);
}

QRect CListCtrlView::RowRect(int row) const
{
    return m_list->visualRect(m_model->index(row, 0));
}

// RowAt and RowRect work in the coordinates of this viewport, so mouse positions and drawing have
// to refer to it and not to the view itself.
QWidget &CListCtrlView::RowArea() const
{
    return *m_list->viewport();
}

// --- flashing --------------------------------------------------------------------------------

queueflashing::FlashFacts CListCtrlView::FlashFactsOfRow(int row, const QueueIndex &index)
{
    const QString orno = CellText(row, OrderNumberColumn);
    const ServiceOrderRec *order = index.Order(orno);
    // An order row takes its status, planned times and interruption from one record; without a
    // record it gets default facts.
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

void CListCtrlView::MarkFlashingItems(const queueflashing::FlashSpans &spans)
{
    // Kept so that a click on a heading can mark the moved rows by the same moment and limits as
    // the last tick.
    m_lastSpans = spans;
    m_bListFlashing = 1;
    // Cleared before the view type is tested, so a view without a queue leaves FlashStep nothing
    // to switch.
    m_flashRows.clear();
    const bool queueView = m_context.viewType == 0 || m_context.viewType == kActivitiesByEngineer
                           || m_context.viewType == kActivitiesByOrder;
    if (!queueView)
        return;
    const QueueIndex index(m_document);
    for (int row = 0; row < GetItemCount(); ++row) {
        // The image is shown at once and remembered with its row number, from which FlashStep
        // restores it after each dark phase.
        const RowImage image = queueflashing::FlashImage(FlashFactsOfRow(row, index), spans);
        if (image == NoImage)
            continue;
        m_model->SetFlashImage(row, image);
        m_flashRows.push_back({row, image});
    }
}

// Called once per step: one call shows the remembered images, the next removes them. The phase is
// shared, so all marked rows change together.
void CListCtrlView::FlashStep()
{
    for (const queueflashing::FlashRow &flash : m_flashRows)
        m_model->SetFlashImage(flash.row, m_bFlashPhase ? NoImage : flash.image);
    m_bFlashPhase = !m_bFlashPhase;
}

// Clears the images of all rows, not just the remembered ones. The flag and the remembered rows
// stay, so the step timer has to be stopped or the rows marked again afterwards.
void CListCtrlView::StopFlashing()
{
    for (int row = 0; row < GetItemCount(); ++row)
        m_model->SetFlashImage(row, NoImage);
}

// --- selection -------------------------------------------------------------------------------

void CListCtrlView::UpdateSelectionState()
{
    // The copy state alone outlives the reset. This method may clear it but does not set it, so it
    // has to be granted elsewhere.
    const int copy = m_states.copy;
    m_states = {};
    m_states.copy = copy;
    const int row = FirstSelectedRow();
    // Without a selected row, every command state falls back to its default.
    if (row < 0 || row >= GetItemCount()) {
        m_states.copy = 0;
        m_nSelectedRow = -1;
        return;
    }
    m_nSelectedRow = row;
    // Granted for now and taken back below when the status is past Released.
    m_states.cut = 1;
    const qint32 planningMethod = m_document.m_nPlanningMethod;
    if (m_context.viewType == 0) {
        m_states.copy = 0;
        m_selOrder = {};
        m_selOrder.orno = CellText(row, OrderNumberColumn);
        // Find completes the record from its key, here the order number. The record is reset
        // before that, so a row missing from the queue keeps default values and not those of the
        // previous selection.
        m_document.m_queueOrders.Find(m_selOrder);
        m_states.activitiesByOrder = 1;
        // An interruption can be removed at exactly status Released, and only if the order has
        // one.
        if (m_selOrder.osta == kReleased)
            m_states.removeInterruption = m_selOrder.ityn;
        // The conditional picks one of the two states and sets it to 1. With status 15, planning
        // method 10 and an appointment present, removing is offered; at status 16 neither is.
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
        // Offered from the view by engineer alone; the other view this branch serves already shows
        // the activities of one order.
        m_states.activitiesByOrder = m_context.viewType == kActivitiesByEngineer;
        if (m_selActivity.asta <= kReleased && planningMethod == kActivityPlanningMethod)
            (m_selActivity.appo ? m_states.removeAppointment : m_states.appointment) = 1;
        // Unlike the orders' branch, which clears copy for every row, activities lose it only past
        // Released.
        if (m_selActivity.asta > kReleased) {
            m_states.cut = 0;
            m_states.copy = 0;
        }
        m_states.paste = ClipboardOffers(m_context.viewType);
    }
}

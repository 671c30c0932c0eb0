/*
 * Builds the filter menu of the queue, opens the dialogs behind it and refills the list with the
 * records that pass a filter. Whatever applies a filter ends in OnCascadingFilter, which notes the
 * filter's position in the document and hands the records of the current kind to ApplyFilter. A
 * filter is known by its position in m_filters, so the New and Edit commands load the filters
 * again before they apply one.
 */
#include "vuvidovur/mainwindow/queuefiltercommands.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgfilter.h"
#include "vuvidovur/dialogs/dlgfilterselect.h"
#include "vuvidovur/dialogs/filtermodel.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/resources/stringtable.h"

#include <QMenu>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::filters;
using vuvidovur::resources::LoadResourceString;

namespace {

const QString kNewFilterName = QStringLiteral("<Enter the filter name here>");
const QString kConditionsNotReadText =
    QStringLiteral("The conditions of the filter could not be read from the planning database. "
                   "The queue shows no rows.");

} // namespace

// The list becomes the QObject parent, so this object is destroyed with it at the latest; the
// document is only referenced and has to live as long.
CQueueFilterCommands::CQueueFilterCommands(CVuvidovurDoc &document, CListCtrlView &list, std::function<int()> viewType,
                                           std::function<void()> reloadAllData, MessageFunction showMessage)
    : QObject(&list)
    , m_document(document)
    , m_list(list)
    , m_viewType(std::move(viewType))
    , m_reloadAllData(std::move(reloadAllData))
    , m_showMessage(std::move(showMessage))
{
}

// Asked for anew at each call, so a change of the frame's view takes effect without telling this
// object.
int CQueueFilterCommands::Kind() const
{
    return GetFilterKind(m_viewType());
}

void CQueueFilterCommands::ReloadFilters()
{
    m_document.m_db.LoadFilters(m_document.m_settings, m_document.m_filters, Kind());
}

void CQueueFilterCommands::FillFilterMenu(QMenu &menu)
{
    const bool hasFilters = !m_document.m_filters.IsEmpty();
    menu.addAction(tr("&New..."), this, &CQueueFilterCommands::OnNewFilter);
    menu.addAction(tr("&Edit..."), this, &CQueueFilterCommands::OnEditFilter)->setEnabled(hasFilters);
    menu.addAction(tr("&Remove..."), this, &CQueueFilterCommands::OnRemoveFilter)->setEnabled(hasFilters);
    // An active position of -1 means that no filter is applied.
    menu.addAction(tr("&Undo Filter"), this, &CQueueFilterCommands::OnUndoFilter)
        ->setEnabled(m_document.m_nActiveFilter != -1);
    if (hasFilters)
        menu.addSeparator();
    int position = 0;
    for (const FilterRec &filter : m_document.m_filters) {
        // The third filter (position 2) gets 59457 + 2 = 59459. The id is captured by value
        // because position goes on counting.
        const int id = FirstFilterCommand + position;
        // The name is filled in last, so a %1 or %2 inside a filter name is not taken for a
        // placeholder.
        QAction *item = menu.addAction(QStringLiteral("&%1 %2").arg(position + 1).arg(filter.fltr), this,
                                       [this, id] { OnCascadingFilter(id); });
        item->setStatusTip(LoadResourceString(id));
        item->setCheckable(true);
        item->setChecked(position == m_document.m_nActiveFilter);
        // Counts the item and tests the limit in one step; the loop therefore uses ids 59457 to
        // 59471 at most.
        if (++position == PopupFilters) {
            // The rest are reached through the chooser.
            menu.addAction(LoadResourceString(MoreFiltersCommand), this, &CQueueFilterCommands::OnMoreFilters);
            break;
        }
    }
}

void CQueueFilterCommands::OnNewFilter()
{
    CDlgFilter editor(m_document, m_viewType(), m_showMessage);
    editor.m_nMode = CDlgFilter::NewFilter;
    editor.m_filter.fltr = kNewFilterName;
    editor.exec();
    // Runs whether or not the filter is to be applied, and before the count below is taken.
    ReloadFilters();
    // Takes the last filter of the reloaded list: with four filters the id is 59457 - 1 + 4 =
    // 59460, position 3.
    if (editor.m_bApply)
        OnCascadingFilter(FirstFilterCommand - 1 + m_document.m_filters.GetCount());
}

void CQueueFilterCommands::OnEditFilter()
{
    CDlgFilterSelect chooser(m_document, CDlgFilterSelect::EditFilter, m_showMessage);
    chooser.exec();
    const int position = chooser.m_nChosen;
    FilterRec filter;
    if (position == -1 || !m_document.m_filters.GetAt(position, filter))
        return;
    CDlgFilter editor(m_document, m_viewType(), m_showMessage);
    editor.m_nMode = CDlgFilter::ChangeFilter;
    // The editor gets its own copy; the edited filter reaches the document through the reload.
    editor.m_filter = filter;
    editor.exec();
    ReloadFilters();
    if (editor.m_bApply)
        OnCascadingFilter(FirstFilterCommand + position);
}

// Nothing is deleted here: the chooser is opened in its remove mode, and a choice only makes the
// filters load again.
void CQueueFilterCommands::OnRemoveFilter()
{
    CDlgFilterSelect chooser(m_document, CDlgFilterSelect::RemoveFilter, m_showMessage);
    chooser.exec();
    if (chooser.m_nChosen != -1)
        ReloadFilters();
}

// Turns the choice into an id, so filters past the menu's limit take the same path as its items.
// Position 22 gives 59479, the number of MoreFiltersCommand, without a clash, because the id is
// passed directly and not dispatched.
void CQueueFilterCommands::OnMoreFilters()
{
    CDlgFilterSelect chooser(m_document, CDlgFilterSelect::ApplyFilter, m_showMessage);
    chooser.exec();
    if (chooser.m_nChosen != -1)
        OnCascadingFilter(FirstFilterCommand + chooser.m_nChosen);
}

void CQueueFilterCommands::OnUndoFilter()
{
    m_document.m_nActiveFilter = -1;
    m_list.RemoveAllRows();
    // A kind other than orders is filled as activities here, while OnCascadingFilter leaves the
    // rows alone for a kind it does not know.
    if (Kind() == FilterKindOrders)
        m_list.FillOrders();
    else
        m_list.FillActivities();
}

void CQueueFilterCommands::OnCascadingFilter(int id)
{
    const int position = id - FirstFilterCommand;
    // Noted before the filter is read, so a filter that cannot be read stays active and
    // ReapplyActiveFilter tries it again.
    m_document.m_nActiveFilter = position;
    switch (Kind()) {
    case FilterKindOrders:
        ApplyFilter<ServiceOrderRec>(position, m_document.m_queueOrders, [this](int row, const ServiceOrderRec &order) {
            m_list.InsertOrderItem(row, order);
        });
        break;
    case FilterKindActivities:
        ApplyFilter<ActivityRec>(position, m_document.m_queueActivities, [this](int row, const ActivityRec &activity) {
            m_list.InsertActivityItem(row, activity);
        });
        break;
    default: break;
    }
}

void CQueueFilterCommands::ReapplyActiveFilter()
{
    if (m_document.m_nActiveFilter != -1)
        OnCascadingFilter(FirstFilterCommand + m_document.m_nActiveFilter);
}

void CQueueFilterCommands::OnRefresh()
{
    // Has to be set before the reload starts, since the callback takes no argument; ApplyFilter
    // clears it once a filter has filled the list.
    m_list.m_bQueueOnlyRefresh = 1;
    m_reloadAllData();
}

// Instantiated only from OnCascadingFilter, so the definition can stay in this source file.
template<typename Rec, typename List, typename Insert>
void CQueueFilterCommands::ApplyFilter(int position, const List &records, Insert insert)
{
    FilterRec filter;
    CFilterConditionList conditions;
    // The conditions are loaded only when the position exists; both failures give the same
    // message.
    const bool read =
        m_document.m_filters.GetAt(position, filter) && m_document.m_db.LoadFilterConditions(filter, conditions);
    // Comes before the checks, so that each early return leaves an empty queue and not the rows of
    // the previous filter.
    m_list.RemoveAllRows();
    if (!read) {
        m_showMessage(kConditionsNotReadText);
        return;
    }
    // Compiled once, then asked for each record.
    const CompiledFilter<Rec> compiled(conditions);
    if (!compiled.IsReadable()) {
        m_showMessage(LoadResourceString(compiled.Problem()->MessageId()));
        return;
    }
    // Counts only the records that pass: if records 0, 3 and 5 pass, they become rows 0, 1 and 2.
    int row = 0;
    for (const Rec &record : records)
        if (compiled.Passes(record))
            insert(row++, record);
    // Sorted once after the last insert, as the rows come in document order.
    m_list.SortBySettings();
    m_list.m_bQueueOnlyRefresh = 0;
}

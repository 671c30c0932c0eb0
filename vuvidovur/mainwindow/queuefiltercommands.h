#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class CListCtrlView;
class QMenu;

// The filter commands of the unassigned queue: the "&Filter" popup (New, Edit, Remove, Undo and
// one item per named filter, the first fifteen, then "&More..."), the commands behind it, and
// the application of a filter to the queue. The document holds the filters of the current
// settings code and view kind and the position of the active one. A filter whose conditions
// cannot be read leaves the queue empty and says why, so that a queue never looks filtered
// while it is not.
class CQueueFilterCommands : public QObject
{
    Q_OBJECT
public:
    // Command ids of the list's filter menu.
    static constexpr int NewFilterCommand = 32903;
    static constexpr int EditFilterCommand = 32904;
    static constexpr int RemoveFilterCommand = 32905;
    static constexpr int UndoFilterCommand = 32906;
    static constexpr int FirstFilterCommand = 59457; // plus the filter's position
    static constexpr int PopupFilters = 15;
    static constexpr int MoreFiltersCommand = 59479;

    using MessageFunction = std::function<void(const QString &text)>;

    // `viewType` gives the frame's view type; `reloadAllData` runs the frame's Reload All Data.
    CQueueFilterCommands(vuvidovur::database::CVuvidovurDoc &document, CListCtrlView &list,
                         std::function<int()> viewType, std::function<void()> reloadAllData,
                         MessageFunction showMessage);

    // Appends the filter items to a menu (the list's context menu builds it each time it opens:
    // the whole menu without a selected row, its "Filter" popup with one).
    void FillFilterMenu(QMenu &menu);

    void OnNewFilter();
    void OnEditFilter();
    void OnRemoveFilter();
    void OnUndoFilter();
    void OnMoreFilters();
    // Applies the filter at position id - FirstFilterCommand (any position, also past the
    // fifteenth); Reload All Data calls it again for the active filter.
    void OnCascadingFilter(int id);
    void OnRefresh();

    // Applies the active filter again after the queue was filled anew; nothing when none is.
    void ReapplyActiveFilter();

private:
    int Kind() const;
    void ReloadFilters();
    template<typename Rec, typename List, typename Insert>
    void ApplyFilter(int position, const List &records, Insert insert);

    vuvidovur::database::CVuvidovurDoc &m_document;
    CListCtrlView &m_list;
    std::function<int()> m_viewType;
    std::function<void()> m_reloadAllData;
    MessageFunction m_showMessage;
};

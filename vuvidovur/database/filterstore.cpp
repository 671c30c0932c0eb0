// List filters and their conditions in Filters and FilterConditions.

#include "vuvidovur/database/vuvidovurdb.h"

#include "vuvidovur/database/filtersql.h"
#include "vuvidovur/records/filter.h"

namespace vuvidovur::database {

using namespace records;

// The list is emptied before the query, so after a failure it does not show the filters of an
// earlier load.
int CVuvidovurDb::LoadFilters(const UserSettingsRec &settings, CFilterList &list, int viewType)
{
    list.RemoveAll();
    return Guarded(QStringLiteral("LoadFilters"), [&] {
        ReadRows(filtersql::Filters(m_dialect, settings.seco, viewType), filtersql::FilterBinding(),
                 [&](const odbc::BoundRow &row) {
                     FilterRec filter;
                     filter.FillFromBinding(row);
                     list.Add(std::move(filter));
                 });
        return 1;
    });
}

// Unlike LoadFilters, this adds to whatever the list already holds.
int CVuvidovurDb::LoadFilterConditions(const FilterRec &filter, CFilterConditionList &list)
{
    return Guarded(QStringLiteral("LoadFilterConditions"), [&] {
        ReadRows(filtersql::Conditions(filter.cflt), filtersql::ConditionBinding(), [&](const odbc::BoundRow &row) {
            FilterConditionRec condition;
            condition.FillFromBinding(row);
            list.Add(std::move(condition));
        });
        return 1;
    });
}

// Writes a new filter or renames an existing one, with blanks around the name removed. Only a new
// filter goes through the name check; a rename is sent directly. On an insert the new id is put
// into the caller's filter, so that conditions can be stored under it next.
int CVuvidovurDb::InsertUpdateFilter(const QString &code, int viewType, FilterRec &filter, bool isNew)
{
    const QString name = filter.fltr.trimmed();
    if (isNew && AnotherFilterWithSameNameExists(code, viewType, name))
        return FilterNameTaken;
    const int written = Guarded(QStringLiteral("InsertUpdateFilter"), [&] {
        if (!isNew) {
            Execute(filtersql::RenameFilter(m_dialect, filter.cflt, name));
            return 1;
        }
        Execute(filtersql::InsertFilter(m_dialect, code, viewType, name));
        // The INSERT does not give the id, so it is looked up by name, code and view type. The
        // name check above is what makes this find the new row and not an older one.
        odbc::Recordset id = Query(filtersql::FilterId(m_dialect, code, viewType, name));
        if (id.next())
            filter.cflt = id.integer(1).value;
        return 1;
    });
    return written ? FilterWritten : FilterNotWritten;
}

int CVuvidovurDb::AnotherFilterWithSameNameExists(const QString &code, int viewType, const QString &name)
{
    const int result = Guarded(QStringLiteral("AnotherFilterWithSameNameExists"), [&] {
        odbc::Recordset id = Query(filtersql::FilterId(m_dialect, code, viewType, name));
        // 2 for a name in use, 1 for a free one: 0 is left to the failure.
        return id.next() && id.integer(1).value > 0 ? 2 : 1;
    });
    // After a failure the name counts as taken, so that nothing is written.
    return result == 1 ? 0 : 1;
}

// Conditions go first, so that none is left pointing to a filter that is already gone.
int CVuvidovurDb::DeleteFilterAndConditions(const FilterRec &filter)
{
    return GuardedWrite(QStringLiteral("DeleteFilterAndConditions"), [&] {
        Execute(filtersql::DeleteConditions(filter.cflt));
        Execute(filtersql::DeleteFilter(filter.cflt));
        return 1;
    });
}

// Replaces the whole set: the stored conditions are deleted and the given ones inserted one by
// one, so an empty list leaves the filter without conditions.
int CVuvidovurDb::UpdateFilterConditions(const FilterRec &filter, CFilterConditionList conditions)
{
    return GuardedWrite(QStringLiteral("UpdateFilterConditions"), [&] {
        Execute(filtersql::DeleteConditions(filter.cflt));
        FilterConditionRec condition;
        for (bool more = conditions.GetFirst(condition); more; more = conditions.GetNext(condition))
            Execute(filtersql::InsertCondition(m_dialect, filter.cflt, condition));
        return 1;
    });
}

} // namespace vuvidovur::database

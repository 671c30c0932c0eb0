/*
 * Builds the SQL text for list filters and their conditions, and the bindings that read the
 * selected rows back. Nothing here touches the database: callers pass a statement on together with
 * its binding. The builders that write a text check its width first, so a text that is too long
 * throws before any statement exists.
 */
#include "vuvidovur/database/filtersql.h"

#include "vuvidovur/database/columnvalues.h"
#include "vuvidovur/database/columnwidths.h"
#include "vuvidovur/records/filter.h"

namespace vuvidovur::database {

using namespace records;

namespace filtersql {

namespace {

using K = odbc::FieldKind;

const QString kFilters = QStringLiteral("Filters");

QString Id(qint32 cflt)
{
    return SqlDialect::integer(cflt);
}

} // namespace

QString Filters(const SqlDialect &dialect, const QString &code, int viewType)
{
    return QStringLiteral("SELECT cflt, fltr FROM Filters WHERE seco = ") + dialect.text(code)
           + QStringLiteral(" AND tviw = ") + SqlDialect::integer(viewType) + QStringLiteral(" ORDER BY cflt");
}

// The positions follow the column order of the SELECT in Filters; changing one means changing the
// other. The binding is built on the first call and shared afterwards.
const std::shared_ptr<const odbc::Binding> &FilterBinding()
{
    static const auto binding =
        std::make_shared<const odbc::Binding>(odbc::Binding{{"cflt", 1, K::Integer, 0}, {"fltr", 2, K::Text, 29}});
    return binding;
}

QString Conditions(qint32 cflt)
{
    return QStringLiteral("SELECT seqn,cfld,oper,valu FROM FilterConditions WHERE cflt=") + Id(cflt);
}

// Matches the select list of Conditions position by position: seqn, cfld, oper, valu.
const std::shared_ptr<const odbc::Binding> &ConditionBinding()
{
    static const auto binding = std::make_shared<const odbc::Binding>(odbc::Binding{
        {"seqn", 1, K::Integer, 0}, {"cfld", 2, K::Integer, 0}, {"oper", 3, K::Integer, 0}, {"valu", 4, K::Text, 29}});
    return binding;
}

// Also serves to read back the id of a filter just inserted, so it must search by the same three
// values that InsertFilter writes.
QString FilterId(const SqlDialect &dialect, const QString &code, int viewType, const QString &name)
{
    return QStringLiteral("SELECT cflt FROM Filters WHERE fltr = ") + dialect.text(name)
           + QStringLiteral(" AND seco = ") + dialect.text(code) + QStringLiteral(" AND tviw = ")
           + SqlDialect::integer(viewType);
}

// The column list and the value list come from the same ColumnValues, which keeps them in step.
// The id cflt is not among them, so the caller has to query it afterwards.
QString InsertFilter(const SqlDialect &dialect, const QString &code, int viewType, const QString &name)
{
    ColumnValues values;
    values.AddText(QStringLiteral("seco"), dialect, code);
    values.Add(QStringLiteral("tviw"), SqlDialect::integer(viewType));
    values.AddText(QStringLiteral("fltr"), dialect, name);
    columnwidths::CheckFits(kFilters, values);
    return QStringLiteral("INSERT INTO Filters (") + values.ColumnList() + QStringLiteral(") VALUES (")
           + values.ValueList() + QLatin1Char(')');
}

QString RenameFilter(const SqlDialect &dialect, qint32 cflt, const QString &name)
{
    ColumnValues set;
    set.AddText(QStringLiteral("fltr"), dialect, name);
    // Only the new name is checked and set; settings code and view type stay as they are.
    columnwidths::CheckFits(kFilters, set);
    return QStringLiteral("UPDATE Filters SET ") + set.SetList() + QStringLiteral(" WHERE cflt = ") + Id(cflt);
}

QString DeleteFilter(qint32 cflt)
{
    return QStringLiteral("DELETE FROM Filters WHERE cflt = ") + Id(cflt);
}

QString DeleteConditions(qint32 cflt)
{
    return QStringLiteral("DELETE FROM FilterConditions WHERE cflt = ") + Id(cflt);
}

QString InsertCondition(const SqlDialect &dialect, qint32 cflt, const FilterConditionRec &c)
{
    // This collection serves the width check alone; the statement below writes the text itself, so
    // both must use c.valu.
    ColumnValues value;
    value.AddText(QStringLiteral("valu"), dialect, c.valu);
    columnwidths::CheckFits(QStringLiteral("FilterConditions"), value);
    return QStringLiteral("INSERT INTO FilterConditions (cflt,seqn,cfld,oper,valu)  VALUES ( ") + Id(cflt)
           + QStringLiteral(" , ") + SqlDialect::integer(c.seqn) + QStringLiteral(" , ") + SqlDialect::integer(c.cfld)
           + QStringLiteral(" , ") + SqlDialect::integer(c.oper) + QStringLiteral(" , ") + dialect.text(c.valu)
           + QLatin1Char(')');
}

} // namespace filtersql

} // namespace vuvidovur::database

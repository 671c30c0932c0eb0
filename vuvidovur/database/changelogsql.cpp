/*
 * Builds the SQL that records the latest change of an order, activity or assignment line in its
 * change-log table. Upsert collects the row's columns and literals, checks their widths, and then
 * words them as one of two statement forms chosen by the dialect. Both forms draw on the same
 * unique key and the same list of replaced columns, so a change to either list affects both. The
 * time helpers turn local times into UTC text, which the caller passes to Upsert; the clock is not
 * read while the statement is built.
 */
#include "vuvidovur/database/changelogsql.h"

#include "vuvidovur/database/columnvalues.h"
#include "vuvidovur/database/columnwidths.h"
#include "vuvidovur/records/conversions.h"

#include <QDateTime>

namespace vuvidovur::database {

using namespace records;

namespace changelogsql {

namespace {

// The columns of the table's unique key, then the columns a new change replaces.
QStringList UniqueKey(ChangeLogTable table)
{
    // These columns decide whether a change meets an existing row, so they have to agree with the
    // key columns AllColumns writes for the same table.
    switch (table) {
    case ChangeLogTable::Orders: return {QStringLiteral("orno")};
    case ChangeLogTable::Activities: return {QStringLiteral("orno"), QStringLiteral("acln")};
    case ChangeLogTable::AssignmentLines:
        return {QStringLiteral("orno"), QStringLiteral("asln"), QStringLiteral("acln")};
    }
    return {};
}

// Key columns are left out on purpose: a matched row already has the same key, and Oracle's MERGE
// refuses to update a column used in its ON condition.
const QStringList kReplacedColumns{QStringLiteral("time"), QStringLiteral("action")};

// "a = s.a" of each column, joined by `separator`, each left side qualified by `target`.
QString Pairs(const QStringList &columns, const QString &target, const QString &source, const QString &separator)
{
    // For time and action with an empty target, source "s." and separator ", ", this gives "time =
    // s.time, action = s.action".
    QStringList pairs;
    for (const QString &column : columns)
        pairs << target + column + QStringLiteral(" = ") + source + column;
    return pairs.join(separator);
}

QString ActionLiteral(QChar action)
{
    return QLatin1Char('\'') + action + QLatin1Char('\'');
}

// Every column of the key's row; throws odbc::DbError when the order number is longer than its
// column.
ColumnValues AllColumns(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText)
{
    // An order row gets orno, an activity row orno and acln, an assignment line orno, asln and
    // acln; time and action follow for each. Names and literals are added in pairs, which keeps
    // the column and value lists in step.
    ColumnValues columns;
    columns.AddText(QStringLiteral("orno"), dialect, key.orno);
    if (key.table == ChangeLogTable::AssignmentLines)
        columns.Add(QStringLiteral("asln"), SqlDialect::integer(key.asln));
    if (key.table != ChangeLogTable::Orders)
        columns.Add(QStringLiteral("acln"), SqlDialect::integer(key.acln));
    columns.Add(QStringLiteral("time"), ChangeTimeLiteral(dialect, utcText));
    columns.Add(QStringLiteral("action"), ActionLiteral(action));
    // Only orno was added through AddText and so carries a text to measure. The check comes before
    // any SQL is assembled, so a number that is too long yields no statement.
    columnwidths::CheckFits(TableName(key.table), columns);
    return columns;
}

} // namespace

QString TableName(ChangeLogTable table)
{
    switch (table) {
    case ChangeLogTable::Orders: return QStringLiteral("tssoc200_audit");
    case ChangeLogTable::Activities: return QStringLiteral("tssoc210_audit");
    case ChangeLogTable::AssignmentLines: return QStringLiteral("tssoc206_audit");
    }
    return {};
}

QString UtcText(const core::OleDateTime &local)
{
    // At an offset of two hours ahead of UTC, local 14:30:00 becomes 12:30:00. Stamps from writers
    // in different time zones thus stay comparable, and the hour repeated when summer time ends
    // stays unambiguous.
    return QDateTime::fromSecsSinceEpoch(OleDateToTime(local), Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString CurrentChangeTime()
{
    return UtcText(core::OleDateTime::currentLocal());
}

QString ChangeTimeLiteral(const SqlDialect &dialect, const QString &utcText)
{
    return dialect.dateTimePrefix() + QStringLiteral(" '") + utcText + QLatin1Char('\'') + dialect.dateSuffix();
}

QString Upsert(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText)
{
    const ColumnValues columns = AllColumns(dialect, key, action, utcText);
    const QString table = TableName(key.table);
    const QStringList unique = UniqueKey(key.table);
    const QStringList &replaced = kReplacedColumns;
    if (dialect.isSqlServer())
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.ColumnList()
               + QStringLiteral(") VALUES (") + columns.ValueList() + QStringLiteral(") ON CONFLICT (")
               + unique.join(QStringLiteral(", ")) + QStringLiteral(") DO UPDATE SET ")
               + Pairs(replaced, {}, QStringLiteral("excluded."), QStringLiteral(", "));
    // The literals become a one-row source whose columns bear the target's names, for example "7
    // AS acln", so the rest of the MERGE can refer to s.acln instead of repeating the literal.
    QStringList selected;
    QStringList fromSource;
    for (const ColumnValue &value : columns.Values()) {
        selected << value.literal + QStringLiteral(" AS ") + value.column;
        fromSource << QStringLiteral("s.") + value.column;
    }
    // The ON condition qualifies its left side with the table name because the source s has
    // columns of the same names; a bare orno would be ambiguous there.
    return QStringLiteral("MERGE INTO ") + table + QStringLiteral(" USING (SELECT ")
           + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM dual) s ON (")
           + Pairs(unique, table + QLatin1Char('.'), QStringLiteral("s."), QStringLiteral(" AND "))
           + QStringLiteral(") WHEN MATCHED THEN UPDATE SET ")
           + Pairs(replaced, {}, QStringLiteral("s."), QStringLiteral(", "))
           + QStringLiteral(" WHEN NOT MATCHED THEN INSERT (") + columns.ColumnList() + QStringLiteral(") VALUES (")
           + fromSource.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace changelogsql

} // namespace vuvidovur::database

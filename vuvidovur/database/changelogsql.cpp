#include "vuvidovur/database/changelogsql.h"

#include "vuvidovur/database/columnvalues.h"
#include "vuvidovur/database/columnwidths.h"
#include "vuvidovur/records/conversions.h"

#include <QDateTime>

namespace vuvidovur::database {

using namespace records;

namespace changelogsql {

namespace {

// The key columns in the order every statement of the table names them.
ColumnValues KeyColumns(const SqlDialect &dialect, const ChangeLogKey &key, bool withActivityLine = true)
{
    ColumnValues columns;
    columns.AddText(QStringLiteral("orno"), dialect, key.orno);
    switch (key.table) {
    case ChangeLogTable::Orders:
        break;
    case ChangeLogTable::Activities:
        columns.Add(QStringLiteral("acln"), SqlDialect::integer(key.acln));
        break;
    case ChangeLogTable::AssignmentLines:
        columns.Add(QStringLiteral("asln"), SqlDialect::integer(key.asln));
        if (withActivityLine)
            columns.Add(QStringLiteral("acln"), SqlDialect::integer(key.acln));
        break;
    }
    return columns;
}

// The columns that identify a row: the table's unique key.
QString UniqueKey(ChangeLogTable table)
{
    switch (table) {
    case ChangeLogTable::Orders:
        return QStringLiteral("orno");
    case ChangeLogTable::Activities:
        return QStringLiteral("orno, acln");
    case ChangeLogTable::AssignmentLines:
        return QStringLiteral("orno, asln");
    }
    return {};
}

QString ActionLiteral(QChar action)
{
    return QLatin1Char('\'') + action + QLatin1Char('\'');
}

// Every column of the key's row; throws odbc::DbError when the order number is longer than its
// column.
ColumnValues AllColumns(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText)
{
    ColumnValues columns = KeyColumns(dialect, key);
    columns.Add(QStringLiteral("time"), ChangeTimeLiteral(dialect, utcText));
    columns.Add(QStringLiteral("action"), ActionLiteral(action));
    columnwidths::CheckFits(TableName(key.table), columns);
    return columns;
}

} // namespace

QString TableName(ChangeLogTable table)
{
    switch (table) {
    case ChangeLogTable::Orders:
        return QStringLiteral("tssoc200_audit");
    case ChangeLogTable::Activities:
        return QStringLiteral("tssoc210_audit");
    case ChangeLogTable::AssignmentLines:
        return QStringLiteral("tssoc206_audit");
    }
    return {};
}

QString UtcText(const core::OleDateTime &local)
{
    return QDateTime::fromSecsSinceEpoch(OleDateToTime(local), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
    QString replaced = QStringLiteral("time = excluded.time, action = excluded.action");
    if (key.table == ChangeLogTable::AssignmentLines)
        replaced.prepend(QStringLiteral("acln = excluded.acln, "));
    return QStringLiteral("INSERT INTO ") + TableName(key.table) + QStringLiteral(" (") + columns.ColumnList()
           + QStringLiteral(") VALUES (") + columns.ValueList() + QStringLiteral(") ON CONFLICT (")
           + UniqueKey(key.table) + QStringLiteral(") DO UPDATE SET ") + replaced;
}

QString Lookup(const SqlDialect &dialect, const ChangeLogKey &key, bool withActivityLine)
{
    const QString table = TableName(key.table);
    return QStringLiteral("SELECT ") + table + QStringLiteral(".orno FROM ") + table + QStringLiteral(" WHERE ")
           + KeyColumns(dialect, key, withActivityLine).Conditions(table + QLatin1Char('.'));
}

QString UpdateExisting(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText,
                       bool withActivityLine)
{
    const QString table = TableName(key.table);
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
           + AllColumns(dialect, key, action, utcText).SetList() + QStringLiteral(" WHERE ")
           + KeyColumns(dialect, key, withActivityLine).Conditions(table + QLatin1Char('.'));
}

QString InsertNew(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText)
{
    const ColumnValues columns = AllColumns(dialect, key, action, utcText);
    return QStringLiteral("INSERT INTO ") + TableName(key.table) + QStringLiteral(" (") + columns.ColumnList()
           + QStringLiteral(") VALUES (") + columns.ValueList() + QLatin1Char(')');
}

} // namespace changelogsql

} // namespace vuvidovur::database

/*
 * Builds the SQL text that creates the change journal and fills it; running the statements is left
 * to the caller. Triggers and the bulk statement share one column list and one value builder, so a
 * row has the same shape whichever way it is written. The journal table must exist before a
 * trigger fires or the bulk statement runs.
 */
#include "erp/journalsql.h"

namespace erp::journalsql {

namespace {

struct Kind
{
    const char *suffix;
    const char *event;
    // A delete has only OLD; an update uses NEW, so a changed key is journalled under its new
    // value.
    const char *row;
    const char *action;
};
constexpr Kind kInsert{"ji", "INSERT", "NEW", "I"};
constexpr Kind kKinds[] = {kInsert, {"ju", "UPDATE", "NEW", "U"}, {"jd", "DELETE", "OLD", "D"}};
constexpr int kKeyColumns = 3;

QString triggerName(const TableDef &t, const Kind &kind)
{
    return t.code() + u'_' + QLatin1String(kind.suffix);
}

// The values of the journal's columns after seq for one row; `row` qualifies the key columns
// ("NEW." in a trigger, nothing in a select from the table), `time` gives the UTC seconds.
QString entryValues(const TableDef &t, const Kind &kind, const QString &row, const QString &time)
{
    QStringList values{QStringLiteral("'%1'").arg(t.code())};
    // The key columns are NOT NULL, so a two-column key yields two casts and then ''.
    for (int i = 0; i < kKeyColumns; ++i)
        values << (i < t.key().size() ? QStringLiteral("CAST(%1%2 AS TEXT)").arg(row, t.key()[i])
                                      : QStringLiteral("''"));
    values << QStringLiteral("'%1'").arg(QLatin1String(kind.action)) << time;
    return values.join(QStringLiteral(", "));
}

// Same order as entryValues; seq is omitted so that SQLite numbers the row.
const char *const kColumns = "erpjournal (tabl, key1, key2, key3, actn, chtm)";

} // namespace

QString createJournal()
{
    // AUTOINCREMENT keeps the seq of a deleted row from being reused.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS erpjournal (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "tabl VARCHAR(16) NOT NULL, key1 VARCHAR(60) NOT NULL, key2 VARCHAR(60) NOT NULL, "
                          "key3 VARCHAR(60) NOT NULL, actn CHAR(1) NOT NULL, chtm INTEGER NOT NULL)");
}

QString createTimeIndex()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS erpjournal_time ON erpjournal (tabl, chtm)");
}

QStringList triggers(const TableDef &table)
{
    QStringList sql;
    // IF NOT EXISTS keeps a trigger already in the store, even when its body differs.
    for (const Kind &k : kKinds)
        sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN INSERT INTO %4 VALUES (%5); END")
                   .arg(triggerName(table, k), QLatin1String(k.event), table.code(), QLatin1String(kColumns),
                        entryValues(table, k, QLatin1String(k.row) + u'.',
                                    QStringLiteral("CAST(strftime('%s','now') AS INTEGER)")));
    return sql;
}

QString insertTriggerName(const TableDef &table)
{
    return triggerName(table, kInsert);
}

QString insertsAfterRowid(const TableDef &table)
{
    // The parameters are numbered because ?2 comes before ?1 in the text.
    return QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3 WHERE rowid > ?1 ORDER BY rowid")
        .arg(QLatin1String(kColumns), entryValues(table, kInsert, QString(), QStringLiteral("?2")), table.code());
}

} // namespace erp::journalsql

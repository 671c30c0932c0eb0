#include "erp/store.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace erp {
namespace {

const char *const kMomentFormat = "yyyy-MM-dd HH:mm:ss";

QString sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return QStringLiteral("VARCHAR(60) NOT NULL DEFAULT ''");
    case ColumnType::Int:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case ColumnType::Flag:
        return QStringLiteral("SMALLINT NOT NULL DEFAULT 0");
    case ColumnType::Real:
        return QStringLiteral("DOUBLE NOT NULL DEFAULT 0");
    case ColumnType::Moment:
        return QStringLiteral("VARCHAR(19)");
    case ColumnType::Day:
        return QStringLiteral("VARCHAR(10) NOT NULL DEFAULT ''");
    }
    return {};
}

QString createTableSql(const TableDef &t)
{
    QStringList parts;
    for (const ColumnDef &c : t.columns())
        parts << c.name + u' ' + sqlType(c.type);
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.key().join(u','));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(t.code(), parts.join(u','));
}

// One trigger per action writes the row's key into the journal with the UTC time.
QStringList journalTriggers(const TableDef &t)
{
    struct Kind
    {
        const char *suffix;
        const char *event;
        const char *row;
        const char *action;
    };
    static const Kind kinds[] = {{"ji", "INSERT", "NEW", "I"}, {"ju", "UPDATE", "NEW", "U"}, {"jd", "DELETE", "OLD", "D"}};
    QStringList sql;
    for (const Kind &k : kinds) {
        QStringList keys;
        for (int i = 0; i < 3; ++i)
            keys << (i < t.key().size() ? QStringLiteral("CAST(%1.%2 AS TEXT)").arg(QLatin1String(k.row), t.key()[i])
                                        : QStringLiteral("''"));
        sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_%2 AFTER %3 ON %1 BEGIN "
                              "INSERT INTO erpjournal (tabl, key1, key2, key3, actn, chtm) VALUES ('%1', %4, '%5', "
                              "CAST(strftime('%s','now') AS INTEGER)); END")
                   .arg(t.code(), QLatin1String(k.suffix), QLatin1String(k.event), keys.join(u','),
                       QLatin1String(k.action));
    }
    return sql;
}

QString keyCondition(const TableDef &t)
{
    QStringList parts;
    for (const QString &k : t.key())
        parts << k + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

void bindAll(QSqlQuery &q, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
}

[[noreturn]] void raise(const QSqlQuery &q, const QString &what)
{
    throw StoreError((what + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(q, sql);
    bindAll(q, params);
    if (!q.exec())
        raise(q, sql);
    return q;
}

Row rowFrom(const TableDef &t, const QSqlQuery &q)
{
    Row row(t);
    for (int i = 0; i < int(t.columns().size()); ++i)
        row.setAt(i, Store::fromStored(t.columns()[i].type, q.value(i)));
    return row;
}

QString columnList(const TableDef &t)
{
    QStringList names;
    for (const ColumnDef &c : t.columns())
        names << c.name;
    return names.join(u',');
}

QString insertSql(const TableDef &t)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.code(), columnList(t), QStringList(int(t.columns().size()), QStringLiteral("?")).join(u','));
}

QVariantList storedValues(const Row &row)
{
    QVariantList values;
    const auto &cols = row.table().columns();
    for (int i = 0; i < int(cols.size()); ++i)
        values << Store::toStored(cols[i].type, row.at(i));
    return values;
}

QVariantList storedKey(const TableDef &t, const QVariantList &key)
{
    QVariantList values;
    for (int i = 0; i < key.size() && i < t.key().size(); ++i)
        values << Store::toStored(t.columns()[t.require(t.key()[i])].type, key[i]);
    return values;
}

} // namespace

Store::Store(const QString &path) : m_path(path)
{
    static QAtomicInt serial;
    m_connectionName = QStringLiteral("erpstore-%1").arg(serial.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    db.setDatabaseName(QStringLiteral("DRIVER=SQLite3;Database=%1;Timeout=10000;").arg(path));
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw StoreError(("cannot open the ERP store " + path + ": " + error).toStdString());
    }
    createSchema();
}

Store::~Store()
{
    {
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Store::database() const { return QSqlDatabase::database(m_connectionName, false); }

void Store::createSchema()
{
    const QSqlDatabase db = database();
    run(db, QStringLiteral("PRAGMA journal_mode=WAL"), {});
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS erpjournal (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "tabl VARCHAR(16) NOT NULL, key1 VARCHAR(60) NOT NULL, key2 VARCHAR(60) NOT NULL, "
                           "key3 VARCHAR(60) NOT NULL, actn CHAR(1) NOT NULL, chtm INTEGER NOT NULL)"),
        {});
    run(db, QStringLiteral("CREATE INDEX IF NOT EXISTS erpjournal_time ON erpjournal (tabl, chtm)"), {});
    run(db, createTableSql(table::serviceParameters()), {});
    for (const TableDef *t : table::business()) {
        run(db, createTableSql(*t), {});
        for (const QString &sql : journalTriggers(*t))
            run(db, sql, {});
    }
}

QVariant Store::toStored(ColumnType type, const QVariant &value)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Day: {
        QString s = value.toString();
        while (s.endsWith(u' '))
            s.chop(1);
        // A null text would be bound as NULL; the store keeps an empty text instead.
        return s.isNull() ? QString::fromLatin1("") : s;
    }
    case ColumnType::Int:
    case ColumnType::Flag:
        return value.toInt();
    case ColumnType::Real:
        return value.toDouble();
    case ColumnType::Moment: {
        const qint64 secs = value.toLongLong();
        if (secs == 0)
            return QVariant(QMetaType::fromType<QString>());
        return QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime).toString(QLatin1String(kMomentFormat));
    }
    }
    return value;
}

QVariant Store::fromStored(ColumnType type, const QVariant &value)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Day:
        return value.isNull() ? QString() : value.toString();
    case ColumnType::Int:
    case ColumnType::Flag:
        return value.toInt();
    case ColumnType::Real:
        return value.toDouble();
    case ColumnType::Moment: {
        if (value.isNull())
            return qint64(0);
        const QDateTime t = value.typeId() == QMetaType::QDateTime
            ? value.toDateTime()
            : QDateTime::fromString(value.toString().left(19), QLatin1String(kMomentFormat));
        return t.isValid() ? t.toSecsSinceEpoch() : qint64(0);
    }
    }
    return value;
}

std::optional<Row> Store::find(const TableDef &table, const QVariantList &key)
{
    QSqlQuery q = run(database(),
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columnList(table), table.code(), keyCondition(table)),
        storedKey(table, key));
    if (!q.next())
        return std::nullopt;
    return rowFrom(table, q);
}

std::vector<Row> Store::select(const TableDef &table, const QString &condition, const QVariantList &params,
    const QString &orderBy)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnList(table), table.code());
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? table.key().join(u',') : orderBy);
    QSqlQuery q = run(database(), sql, params);
    std::vector<Row> rows;
    while (q.next())
        rows.push_back(rowFrom(table, q));
    return rows;
}

qint64 Store::count(const TableDef &table, const QString &condition, const QVariantList &params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table.code();
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return qint64(scalar(sql, params));
}

double Store::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = run(database(), sql, params);
    return q.next() ? q.value(0).toDouble() : 0.0;
}

void Store::insert(const Row &row) { run(database(), insertSql(row.table()), storedValues(row)); }

void Store::update(const Row &row)
{
    const TableDef &t = row.table();
    QStringList sets;
    for (const ColumnDef &c : t.columns())
        sets << c.name + QStringLiteral(" = ?");
    QVariantList params = storedValues(row);
    params << storedKey(t, row.keyValues());
    run(database(), QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.code(), sets.join(u','), keyCondition(t)),
        params);
}

void Store::remove(const TableDef &table, const QVariantList &key)
{
    run(database(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.code(), keyCondition(table)),
        storedKey(table, key));
}

void Store::removeWhere(const TableDef &table, const QString &condition, const QVariantList &params)
{
    run(database(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.code(), condition), params);
}

std::vector<JournalEntry> Store::journal(const QString &tableCode, qint64 fromTime)
{
    QString sql = QStringLiteral("SELECT seq, tabl, key1, key2, key3, actn, chtm FROM erpjournal WHERE chtm >= ?");
    QVariantList params{fromTime};
    if (!tableCode.isEmpty()) {
        sql += QStringLiteral(" AND tabl = ?");
        params << tableCode;
    }
    sql += QStringLiteral(" ORDER BY seq");
    QSqlQuery q = run(database(), sql, params);
    std::vector<JournalEntry> entries;
    while (q.next()) {
        JournalEntry e;
        e.sequence = q.value(0).toLongLong();
        e.table = q.value(1).toString();
        const TableDef *t = table::byCode(e.table);
        const int keyCount = t ? int(t->key().size()) : 3;
        for (int i = 0; i < keyCount; ++i)
            e.key << q.value(2 + i).toString();
        const QString action = q.value(5).toString();
        e.action = action.isEmpty() ? QChar() : action.at(0);
        e.time = q.value(6).toLongLong();
        entries.push_back(e);
    }
    return entries;
}

Store::Transaction::Transaction(Store &store) : m_store(store)
{
    QSqlDatabase db = store.database();
    if (!db.transaction())
        throw StoreError(("cannot begin a transaction: " + db.lastError().text()).toStdString());
}

Store::Transaction::~Transaction()
{
    if (m_open)
        m_store.database().rollback();
}

void Store::Transaction::commit()
{
    QSqlDatabase db = m_store.database();
    if (!db.commit())
        throw StoreError(("cannot commit: " + db.lastError().text()).toStdString());
    m_open = false;
}

} // namespace erp

/*
 * Sets up a demo ERP store with its directory file and tells whether a planning database mirrors
 * it. Rows from the store and rows read over ODBC are rendered column by column into the same text
 * forms, joined into one line per row, sorted and compared, so a difference can be printed as it
 * is. The two renderers therefore have to change together. Small readers for the in-use mark and
 * the change log return values a test can compare directly.
 */
#include "copytestsupport.h"

#include "erp/demodata.h"
#include "erp/directoryservice.h"
#include "platform/odbc/recordset.h"

#include <QDateTime>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace copytest {

// The paths are built from the temporary folder, which is declared before them and so exists
// already. The store is declared last and is destroyed first, before the folder goes with its
// files.
ErpFixture::ErpFixture(int orders)
    : storePath(dir.filePath(QStringLiteral("erp.db")))
    , directoryFile(dir.filePath(QStringLiteral("directory.ini")))
{
    store = std::make_unique<erp::Store>(storePath);
    erp::loadDemoData(*store, 7, erp::DemoSizes::forOrders(orders), QDate::currentDate());
    erp::WriteDirectoryFile(directoryFile, kBusComponent, storePath);
    // Comes after the seeding, which fills the journal; chtm counts seconds, so 3600 is an hour.
    Sql(QStringLiteral("UPDATE erpjournal SET chtm = chtm - 3600"));
}

// Reaches the file through a second SQLite connection, for edits the store's own interface would
// not make. A failure is reported as fatal but leaves only this function; the calling test goes
// on.
void ErpFixture::Sql(const QString &sql) const
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.toUtf8().constData(), &db), SQLITE_OK);
    // The store's own connection may hold a lock for a moment; this waits up to five seconds for
    // it where SQLite would otherwise give up at once.
    sqlite3_busy_timeout(db, 5000);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // Closed before the result is checked, since a failing ASSERT returns from the function.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
}

namespace {

// The store's 0 stands for no moment and gets the same text as a NULL in the mirror.
QString Moment(qint64 seconds)
{
    return seconds == 0
               ? QStringLiteral("NULL")
               : QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Renders a value of the store in the form MirrorText() gives the same value. Reals are cut to two
// decimals, 1.5 becoming "1.50", so that differences in the storing of fractions do not count.
// Days are already text in the store.
QString StoreText(const erp::ColumnDef &column, const QVariant &value)
{
    switch (column.type) {
    case erp::ColumnType::Text: return value.toString();
    case erp::ColumnType::Int:
    case erp::ColumnType::Flag: return QString::number(value.toInt());
    case erp::ColumnType::Real: return QString::number(value.toDouble(), 'f', 2);
    case erp::ColumnType::Moment: return Moment(value.toLongLong());
    case erp::ColumnType::Day: return value.toString();
    }
    return {};
}

// The counterpart of StoreText() for a row read from the mirror. The position counts from 1, as
// the recordset does, while the column list counts from 0.
QString MirrorText(const erp::ColumnDef &column, odbc::Recordset &rows, int position)
{
    switch (column.type) {
    case erp::ColumnType::Text: return rows.text(position).value;
    case erp::ColumnType::Int:
    case erp::ColumnType::Flag: return QString::number(rows.integer(position).value);
    case erp::ColumnType::Real: return QString::number(rows.number(position).value, 'f', 2);
    case erp::ColumnType::Moment:
    case erp::ColumnType::Day: {
        // Days and moments both arrive as date-times; they are turned into local time, the zone
        // Moment() writes in, and a day then drops its time.
        const odbc::Field<core::OleDateTime> value = rows.dateTime(position);
        if (value.isNull())
            return QStringLiteral("NULL");
        const QDateTime local = value.value.toLocal();
        return column.type == erp::ColumnType::Day ? local.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                   : local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    }
    return {};
}

} // namespace

// Compares without regard to the order of rows, because neither side is read in a set order.
QStringList MirrorDifferences(erp::Store &store, odbc::Connection &mirror, const erp::TableDef &table,
                              const QStringList &calendars)
{
    // Only the calendar lines are narrowed to the calendars given. With an empty list no line of
    // the store is expected, so whatever the mirror holds is reported.
    const bool lines = table.code() == QLatin1String("tcccp030");
    QStringList names;
    for (const erp::ColumnDef &c : table.columns())
        names << c.name;
    QStringList fromStore;
    for (const erp::Row &row : store.select(table)) {
        if (lines && !calendars.contains(row.text(QStringLiteral("ccal"))))
            continue;
        QStringList values;
        for (int i = 0; i < int(table.columns().size()); ++i)
            values << StoreText(table.columns()[i], row.at(i));
        fromStore << values.join(u'|');
    }
    QStringList fromMirror;
    // The columns are named in the order of the table definition, which lets column i be read at
    // position i + 1.
    odbc::Recordset rows =
        mirror.query(QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), table.code()), odbc::Dialect::Native);
    while (rows.next()) {
        QStringList values;
        for (int i = 0; i < int(table.columns().size()); ++i)
            values << MirrorText(table.columns()[i], rows, i + 1);
        fromMirror << values.join(u'|');
    }
    fromStore.sort();
    fromMirror.sort();
    QStringList differences;
    for (const QString &row : fromStore)
        if (!fromMirror.contains(row))
            differences << QStringLiteral("ERP only:    ") + row;
    for (const QString &row : fromMirror)
        if (!fromStore.contains(row))
            differences << QStringLiteral("mirror only: ") + row;
    // The two loops above ask only whether a row occurs at all. A row that stands twice on one
    // side shows up here, in the number of rows.
    if (fromStore.size() != fromMirror.size())
        differences << QStringLiteral("%1: %2 ERP rows, %3 mirror rows")
                           .arg(table.code())
                           .arg(fromStore.size())
                           .arg(fromMirror.size());
    // Twelve entries are enough to see what is wrong and keep the failure message readable.
    return differences.mid(0, 12);
}

QStringList EveryMirrorDifference(erp::Store &store, odbc::Connection &mirror)
{
    // The calendars in use are read from the mirror itself, out of two of its tables, so these
    // have to be copied before the comparison means anything. UNION drops the duplicates.
    QStringList calendars;
    {
        // The block ends the recordset before the same connection is used for the tables.
        odbc::Recordset rows = mirror.query(QStringLiteral("SELECT DISTINCT ccal FROM tsmdm140 WHERE ccal <> '' UNION "
                                                           "SELECT DISTINCT ccal FROM tsmdm100 WHERE ccal <> ''"),
                                            odbc::Dialect::Native);
        while (rows.next())
            calendars << rows.text(1).value;
    }
    QStringList differences;
    for (const erp::TableDef *table : erp::table::business())
        for (const QString &difference : MirrorDifferences(store, mirror, *table, calendars))
            differences << table->code() + QStringLiteral(": ") + difference;
    return differences;
}

// The -1 keeps a table that has no row apart from one whose mark is 0.
int InUseMark(odbc::Connection &mirror, const QString &tableCode)
{
    odbc::Recordset rows = mirror.query(
        QStringLiteral("SELECT in_use FROM tstables WHERE tablename = '%1'").arg(tableCode), odbc::Dialect::Native);
    return rows.next() ? rows.integer(1).value : -1;
}

QStringList ChangeLog(odbc::Connection &mirror, const QString &tableCode)
{
    // The key columns differ by table: the order alone, order and activity, or order, line and
    // activity for the assignments, which is the case left over.
    const QString keys = tableCode == QLatin1String("tssoc200")   ? QStringLiteral("orno")
                         : tableCode == QLatin1String("tssoc210") ? QStringLiteral("orno, acln")
                                                                  : QStringLiteral("orno, asln, acln");
    odbc::Recordset rows =
        mirror.query(QStringLiteral("SELECT %1, action FROM %2_audit").arg(keys, tableCode), odbc::Dialect::Native);
    QStringList entries;
    while (rows.next()) {
        QStringList parts;
        // Stops before the last column, which is the action: the keys SO1 and 10 with action U
        // become "SO1/10=U".
        for (int i = 1; i < rows.columnCount(); ++i)
            parts << rows.text(i).value;
        entries << parts.join(u'/') + u'=' + rows.text(rows.columnCount()).value;
    }
    entries.sort();
    return entries;
}

} // namespace copytest

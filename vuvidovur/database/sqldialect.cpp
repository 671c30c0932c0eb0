/*
 * Holds the SQL fragments of the two database types and joins them into literals. forType fills
 * the fragments once, and the text and date methods then put prefix, quoted value and suffix
 * together without asking for the type again. The free functions turn selection texts into lists
 * or counts and decide whether a window end is open.
 */
#include "vuvidovur/database/sqldialect.h"

#include "platform/odbc/dberror.h"
#include "vuvidovur/records/conversions.h"

#include <QStringList>

#include <cmath>

namespace vuvidovur::database {

using namespace records;

SqlDialect SqlDialect::forType(int dbType)
{
    SqlDialect dialect;
    dialect.m_dbType = dbType;
    if (dbType == SqlServer) {
        dialect.m_textPrefix = QStringLiteral("N");
        dialect.m_dateTimePrefix = QStringLiteral("{Ts ");
        dialect.m_datePrefix = QStringLiteral("{d ");
        dialect.m_timePrefix = QStringLiteral("{t ");
        dialect.m_dateSuffix = QStringLiteral("}");
    } else {
        // The one suffix closes both TO_DATE( and TO_CHAR( and carries the full date and time
        // mask, so a value that is not in that form needs a mask of its own.
        dialect.m_dateTimePrefix = QStringLiteral("TO_DATE(");
        dialect.m_datePrefix = QStringLiteral("TO_CHAR(");
        dialect.m_timePrefix = QStringLiteral("TO_DATE(");
        dialect.m_dateSuffix = QStringLiteral(", 'yyyy-mm-dd HH24:MI:SS')");
    }
    dialect.m_dateTimeFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");
    dialect.m_dateFormat = QStringLiteral("%Y-%m-%d");
    return dialect;
}

QString SqlDialect::text(const QString &value) const
{
    return m_textPrefix + PlainTextLiteral(value);
}

QString SqlDialect::dateTime(const core::OleDateTime &value) const
{
    if (!value.isValid())
        return QStringLiteral("NULL");
    // Half past two on 5 March 2024 gives '2024-03-05 14:30:00', closed by } on SQL Server and by
    // the mask and bracket otherwise.
    return m_dateTimePrefix + QStringLiteral(" '") + value.format(m_dateTimeFormat) + QLatin1Char('\'') + m_dateSuffix;
}

QString SqlDialect::integer(qint32 value)
{
    return IntToText(value);
}

QString SqlDialect::number(double value)
{
    // "%.2f" writes nan and inf as words, which SQL would read as column names.
    if (!std::isfinite(value))
        throw odbc::DbError(QStringLiteral("%1 is no number that can be written").arg(value));
    return DoubleToText(value);
}

QString SqlDialect::flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The value is not tested here; the windows in sqlparts ask IsOpenWindowEnd first.
QString SqlDialect::day(const core::OleDateTime &value) const
{
    return value.format(m_dateFormat);
}

QString PlainTextLiteral(const QString &value)
{
    return QLatin1Char('\'') + QuoteSql(value) + QLatin1Char('\'');
}

namespace {

// The codes of a selection text: the texts between consecutive '^' marks and after the last
// one, searched from the second character on (the first character is the leading '^').
QStringList SelectionItems(const QString &selection)
{
    // Empty items are kept: "^C01^^C02" gives C01, an empty text and C02, so it counts as three.
    return selection.mid(1).split(QLatin1Char('^'));
}

} // namespace

QString MakeSqlInList(const QString &selection)
{
    // An empty selection gives no text instead of "()", which SQL does not accept, so the caller
    // must leave out the whole IN condition.
    if (selection.isEmpty())
        return {};
    QStringList literals;
    for (const QString &item : SelectionItems(selection))
        literals << PlainTextLiteral(item);
    return QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString CountListItems(const QString &selection)
{
    if (selection.isEmpty())
        return {};
    return QString::number(SelectionItems(selection).size());
}

bool IsOpenWindowEnd(const core::OleDateTime &value)
{
    // The comparison is exact: midnight on day 0 is open, while 06:00 on day 0, which is 0.25, is
    // a set end.
    return !value.isValid() || value.days() == 0.0;
}

} // namespace vuvidovur::database

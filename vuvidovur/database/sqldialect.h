#pragma once

#include "platform/core/oledatetime.h"

#include <QString>

namespace vuvidovur::database {

// The SQL text fragments that differ between the two database types the planning board
// speaks: type 1 (the T-SQL dialect: N'' literals, ODBC date escapes) and type 2 (Oracle:
// TO_DATE/TO_CHAR). Every other type value is spoken as type 2, as the dialect selection has
// always done. A default-constructed dialect holds empty fragments: nothing may be built
// with it before the database type is known.
class SqlDialect
{
public:
    static constexpr int SqlServer = 1;
    static constexpr int Oracle = 2;

    SqlDialect() = default;
    static SqlDialect forType(int dbType);

    int dbType() const { return m_dbType; }
    bool isSqlServer() const { return m_dbType == SqlServer; }

    const QString &textPrefix() const { return m_textPrefix; }
    const QString &dateTimePrefix() const { return m_dateTimePrefix; }
    const QString &datePrefix() const { return m_datePrefix; }
    const QString &timePrefix() const { return m_timePrefix; }
    const QString &dateSuffix() const { return m_dateSuffix; }
    const QString &dateTimeFormat() const { return m_dateTimeFormat; }
    const QString &dateFormat() const { return m_dateFormat; }

    // Literals by the one rule every statement follows.
    // Text: prefix + '...' with single quotes doubled; O'Brien -> N'O''Brien' or 'O''Brien'.
    QString text(const QString &value) const;
    // A valid date-time: prefix + " '" + "%Y-%m-%d %H:%M:%S" + "'" + suffix; otherwise NULL.
    QString dateTime(const core::OleDateTime &value) const;
    static QString integer(qint32 value);
    // "%.2f"; a value that is no finite number throws odbc::DbError: nothing is written.
    static QString number(double value);
    static QString flag(bool value);

    // A day of a window as "%Y-%m-%d" (the time of day plays no part).
    QString day(const core::OleDateTime &value) const;

private:
    int m_dbType = 0;
    QString m_textPrefix;
    QString m_dateTimePrefix;
    QString m_datePrefix;
    QString m_timePrefix;
    QString m_dateSuffix;
    QString m_dateTimeFormat;
    QString m_dateFormat;
};

// A text literal without the dialect prefix ('...' with single quotes doubled), as the
// selection lists and the per-row completion statements write them.
QString PlainTextLiteral(const QString &value);

// Selection texts: codes each preceded by '^' (^C01^C02). The SQL list of the codes,
// "('C01','C02')", or the empty text for an empty selection.
QString MakeSqlInList(const QString &selection);
// The number of codes as decimal text, or the empty text for an empty selection.
QString CountListItems(const QString &selection);

// A window end that is zero (or not a valid date) leaves that end of the window open.
bool IsOpenWindowEnd(const core::OleDateTime &value);

} // namespace vuvidovur::database

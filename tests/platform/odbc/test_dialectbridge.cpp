/*
 * Feeds T-SQL text to bridgeTSql and compares the result for SQLite and PostgreSQL character by
 * character, spacing included. No database is involved, so the table of cases is the exact
 * specification of the rewriting.
 */
#include "platform/odbc/dialectbridge.h"

#include <gtest/gtest.h>

using odbc::bridgeTSql;
using odbc::Engine;

namespace {

// One input with its expected text per engine; an empty expectation means the statement is dropped
// altogether.
struct BridgeCase
{
    const char *tsql;
    const char *sqlite;
    const char *postgres;
};

// Date literals become plain strings on SQLite and typed ones on PostgreSQL, and a date without a
// time gains 00:00:00. Session switches vanish, but SET @x = 1 and {fn NOW()} pass through
// unchanged. For PostgreSQL an ascending ORDER BY item gets NULLS FIRST and a DESC item NULLS
// LAST, unless it already states its own order. The clause goes behind any blank that ends the
// item, hence the two spaces in "DESC  NULLS LAST", and the comma inside COALESCE(a,b) does not
// end an item.
const BridgeCase kCases[] = {
    {"SELECT * FROM t WHERE a = N'O''Brien'", "SELECT * FROM t WHERE a = 'O''Brien'",
     "SELECT * FROM t WHERE a = 'O''Brien'"},
    {"UPDATE t SET pstm = {Ts  '2004-01-02 03:04:05'} WHERE x=1", "UPDATE t SET pstm = '2004-01-02 03:04:05' WHERE x=1",
     "UPDATE t SET pstm = TIMESTAMP '2004-01-02 03:04:05' WHERE x=1"},
    {"WHERE d >= {d '2004-01-02'} AND t < {t '10:00:00'}", "WHERE d >= '2004-01-02 00:00:00' AND t < '10:00:00'",
     "WHERE d >= TIMESTAMP '2004-01-02 00:00:00' AND t < TIME '10:00:00'"},
    {"WHERE d = {ts '2004-01-02'}", "WHERE d = '2004-01-02 00:00:00'", "WHERE d = TIMESTAMP '2004-01-02 00:00:00'"},
    {"SELECT ISNULL(a, N'') , isnull (b,0) FROM t", "SELECT COALESCE(a, '') , COALESCE (b,0) FROM t",
     "SELECT COALESCE(a, '') , COALESCE (b,0) FROM t"},
    // Inside literals, quoted identifiers and comments nothing changes.
    {"INSERT INTO t VALUES (N'ISNULL(x) {Ts ''2004-01-02 03:04:05''} N''x''')",
     "INSERT INTO t VALUES ('ISNULL(x) {Ts ''2004-01-02 03:04:05''} N''x''')",
     "INSERT INTO t VALUES ('ISNULL(x) {Ts ''2004-01-02 03:04:05''} N''x''')"},
    {"SELECT \"isnull(\" FROM t -- N'x' {d '2004-01-01'}\nWHERE 1=1 /* ISNULL( */",
     "SELECT \"isnull(\" FROM t -- N'x' {d '2004-01-01'}\nWHERE 1=1 /* ISNULL( */",
     "SELECT \"isnull(\" FROM t -- N'x' {d '2004-01-01'}\nWHERE 1=1 /* ISNULL( */"},
    // Words that merely end in N or contain ISNULL stay words.
    {"SELECT isnullable, COLN'x' FROM [my table]", "SELECT isnullable, COLN'x' FROM \"my table\"",
     "SELECT isnullable, COLN'x' FROM \"my table\""},
    {"SET ANSI_WARNINGS OFF", "", ""},
    {"  set nocount on;", "", ""},
    {"SET @x = 1", "SET @x = 1", "SET @x = 1"},
    {"SELECT '{' , {fn NOW()}", "SELECT '{' , {fn NOW()}", "SELECT '{' , {fn NOW()}"},
    // NULL sorts below every value in T-SQL; PostgreSQL is told so per ORDER BY item.
    {"SELECT * FROM t ORDER BY pstm", "SELECT * FROM t ORDER BY pstm", "SELECT * FROM t ORDER BY pstm NULLS FIRST"},
    {"SELECT * FROM t ORDER BY t.emno, COALESCE(a,b) DESC , c ASC",
     "SELECT * FROM t ORDER BY t.emno, COALESCE(a,b) DESC , c ASC",
     "SELECT * FROM t ORDER BY t.emno NULLS FIRST, COALESCE(a,b) DESC  NULLS LAST, c ASC NULLS FIRST"},
    {"SELECT a FROM (SELECT a FROM t ORDER BY a DESC) x WHERE b IN ('p','q') ORDER BY a NULLS LAST;",
     "SELECT a FROM (SELECT a FROM t ORDER BY a DESC) x WHERE b IN ('p','q') ORDER BY a NULLS LAST;",
     "SELECT a FROM (SELECT a FROM t ORDER BY a DESC NULLS LAST) x WHERE b IN ('p','q') ORDER BY a NULLS LAST;"},
    {"SELECT a FROM t ORDER BY ccfg ", "SELECT a FROM t ORDER BY ccfg ", "SELECT a FROM t ORDER BY ccfg  NULLS FIRST"},
};

} // namespace

TEST(DialectBridge, RewritesTSqlOutsideLiteralsOnly)
{
    for (const BridgeCase &c : kCases) {
        SCOPED_TRACE(c.tsql);
        // The result is converted to std::string, so the comparison is of contents and not of
        // pointers.
        EXPECT_EQ(bridgeTSql(QString::fromUtf8(c.tsql), Engine::SQLite).toStdString(), c.sqlite);
        EXPECT_EQ(bridgeTSql(QString::fromUtf8(c.tsql), Engine::PostgreSQL).toStdString(), c.postgres);
    }
}

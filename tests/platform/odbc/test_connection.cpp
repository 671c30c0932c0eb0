/*
 * Runs statements in the board's T-SQL against an orders table on each engine and reads the rows
 * back through a recordset, by column name, by position or through a binding. The same
 * expectations hold for both engines, so a difference between them shows up as a failure of one
 * instance. The tests reuse the same small ids and count whole tables, so each relies on orders
 * being empty when it starts. Errors are expected as DbError, raised by execute() and query() or
 * while the rows are being read.
 */
#include "platform/odbc/connection.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"
#include "tests/fixtures/db/testdatabase.h"

#include <gtest/gtest.h>

using namespace odbc;
using core::OleDateTime;
using vtxtest::countOf;

namespace {

// The text columns are wider than the 5-character bindings used below, so a Truncated status comes
// from the binding and not from the table.
const char *const kCreateOrders = "CREATE TABLE orders (id integer, code varchar(20), name varchar(60), qty integer, "
                                  "amount double precision, pstm timestamp, flag smallint)";

} // namespace

class RecordsetTest : public vtxtest::TableTest
{
protected:
    RecordsetTest() : TableTest(kCreateOrders) { }
};

// Every literal kind the board writes in T-SQL text comes back unchanged on both engines.
TEST_P(RecordsetTest, LiteralsOfEveryKindRoundTrip)
{
    // Pairs one insert with the values expected back; the members after the VALUES list are
    // compared column by column.
    struct Row
    {
        const char *values; // the VALUES list as the board writes it
        const char *code;
        const char *name;
        qint32 qty;
        double amount;
        OleDateTime pstm;
        bool flag;
    };
    // Row 1 has doubled and double quotes, a negative quantity and a full date-time. Row 2 has an
    // empty string, a NULL date and T-SQL look-alikes inside a literal, which must stay untouched.
    // Row 3 has non-ASCII letters, comment openers, the largest 32-bit integer and 02:30 on
    // 2026-03-29, an hour that Central European clocks skip, so a conversion through local time
    // would shift it.
    const Row rows[] = {
        {"1, N'O''Brien', N'say \"hi\"', -5, 12.50, {Ts  '2004-01-02 03:04:05'}, 1", "O'Brien", "say \"hi\"", -5, 12.5,
         OleDateTime::fromParts(2004, 1, 2, 3, 4, 5), true},
        {"2, N'', N'ISNULL(x) {Ts ''1'' N''x''', 0, 0.00, NULL, 0", "", "ISNULL(x) {Ts '1' N'x'", 0, 0.0,
         OleDateTime::null(), false},
        {"3, N'Ünïcødé €', N'--/*', 2147483647, -1234567.89, {Ts  '2026-03-29 02:30:00'}, 1", "Ünïcødé €", "--/*",
         2147483647, -1234567.89, OleDateTime::fromParts(2026, 3, 29, 2, 30, 0), true},
    };
    // execute() returns the number of rows affected, so each insert must report 1.
    for (const Row &row : rows)
        EXPECT_EQ(connection().execute(QStringLiteral("INSERT INTO orders (id, code, name, qty, amount, pstm, flag) "
                                                      "VALUES (%1)")
                                           .arg(QString::fromUtf8(row.values))),
                  1);

    // Sorting by id gives the rows in array order, which the loop below needs to pair each record
    // with its expectation.
    Recordset rs = connection().query("SELECT id, code, name, qty, amount, pstm, flag FROM orders ORDER BY id");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.values);
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.text("code").value, QString::fromUtf8(row.code));
        EXPECT_EQ(rs.text("name").value, QString::fromUtf8(row.name));
        EXPECT_EQ(rs.integer("qty").value, row.qty);
        EXPECT_DOUBLE_EQ(rs.number("amount").value, row.amount);
        // Compared as text to the whole second, so a tiny difference in the day fraction does not
        // matter; null is checked separately.
        EXPECT_EQ(rs.dateTime("pstm").value.format("%Y-%m-%d %H:%M:%S"), row.pstm.format("%Y-%m-%d %H:%M:%S"));
        EXPECT_EQ(rs.dateTime("pstm").isNull(), row.pstm.isNull());
        // Positions count from 1 in the select list, so 7 is flag.
        EXPECT_EQ(rs.flag(7).value, row.flag);
    }
    EXPECT_FALSE(rs.next());
}

// On SQLite date-times are compared as text, so a date-only literal must gain its 00:00:00 or it
// would not equal the stored value. Rows 1 and 3 lie at midnight of the 2nd and the 3rd, row 2 at
// 03:04:05 on the 2nd: equality with the 2nd finds row 1, >= finds all three, and < the 3rd finds
// rows 1 and 2.
TEST_P(RecordsetTest, DateOnlyLiteralMeansMidnight)
{
    connection().execute("INSERT INTO orders (id, pstm) VALUES (1, {Ts '2004-01-02 00:00:00'})");
    connection().execute("INSERT INTO orders (id, pstm) VALUES (2, {Ts '2004-01-02 03:04:05'})");
    connection().execute("INSERT INTO orders (id, pstm) VALUES (3, {d '2004-01-03'})");
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders WHERE pstm = {d '2004-01-02'}"), 1);
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders WHERE pstm >= {d '2004-01-02'}"), 3);
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders WHERE pstm < {d '2004-01-03'}"), 2);
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders WHERE pstm = {Ts '2004-01-03 00:00:00'}"), 1);
}

TEST_P(RecordsetTest, IsNullAndNPrefixWorkOnTheEngine)
{
    connection().execute("INSERT INTO orders (id, code) VALUES (1, NULL)");
    connection().execute("INSERT INTO orders (id, code) VALUES (2, N'X')");
    // The computed column has no name of its own here, so it is read by position.
    Recordset rs = connection().query("SELECT ISNULL(code, N'none') FROM orders WHERE id IN (1, 2) ORDER BY id");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(1).value, "none");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(1).value, "X");
}

// Unplanned orders head an ascending list and close a descending one, on both engines alike.
TEST_P(RecordsetTest, NullSortsBelowEveryValue)
{
    connection().execute("INSERT INTO orders (id, pstm) VALUES (1, {Ts '2004-01-02 00:00:00'})");
    connection().execute("INSERT INTO orders (id, pstm) VALUES (2, NULL)");
    connection().execute("INSERT INTO orders (id, pstm) VALUES (3, {Ts '2004-01-01 00:00:00'})");
    // Returns the first column of every row in the order delivered, so the lists below test the
    // sorting itself.
    const auto ids = [this](const char *sql) {
        QList<int> result;
        Recordset rs = connection().query(QString::fromLatin1(sql));
        while (rs.next())
            result.append(rs.integer(1).value);
        return result;
    };
    // Row 2 has no date, row 3 the earlier one and row 1 the later one, which gives 2, 3, 1
    // upwards and 1, 3, 2 downwards.
    EXPECT_EQ(ids("SELECT id FROM orders ORDER BY pstm"), (QList<int>{2, 3, 1}));
    EXPECT_EQ(ids("SELECT id FROM orders ORDER BY pstm DESC, id"), (QList<int>{1, 3, 2}));
}

TEST_P(RecordsetTest, FieldStatusesForNullAndTruncatedValues)
{
    connection().execute("INSERT INTO orders (id, code, name) VALUES (1, N'ABCDEFGH', N'ABCDE')");
    connection().execute("INSERT INTO orders (id) VALUES (2)");
    // Both texts are limited to 5 characters: ABCDEFGH is cut to ABCDE and marked Truncated, while
    // ABCDE fills the limit exactly and stays Ok.
    auto binding = std::make_shared<const Binding>(Binding{{"code", 2, FieldKind::Text, 5},
                                                           {"name", 3, FieldKind::Text, 5},
                                                           {"qty", 4, FieldKind::Integer},
                                                           {"amount", 5, FieldKind::Double},
                                                           {"pstm", 6, FieldKind::DateTime},
                                                           {"flag", 7, FieldKind::Flag}});
    Recordset rs =
        connection().query("SELECT id, code, name, qty, amount, pstm, flag FROM orders ORDER BY id", binding);
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.row().status("code"), FieldStatus::Truncated);
    EXPECT_EQ(rs.row().textEvenIfTruncated("code"), "ABCDE");
    EXPECT_EQ(rs.row().status("name"), FieldStatus::Ok);
    EXPECT_EQ(rs.row().text("name"), "ABCDE");
    ASSERT_TRUE(rs.next());
    // The second insert names only id, so each other column must report Null whatever its kind.
    for (const char *column : {"code", "name", "qty", "amount", "pstm", "flag"})
        EXPECT_EQ(rs.row().status(column), FieldStatus::Null) << column;
    EXPECT_TRUE(rs.dateTime(6).value.isNull());
    EXPECT_FALSE(rs.next());

    // Without a binding the limit is given with each read: 8 holds the whole text, 7 cuts it to
    // ABCDEFG, and no limit returns everything. The same column can be read repeatedly on one row.
    Recordset unbound = connection().query("SELECT code FROM orders WHERE id = 1");
    ASSERT_TRUE(unbound.next());
    EXPECT_EQ(unbound.text(1, 8).status, FieldStatus::Ok);
    EXPECT_EQ(unbound.text(1, 7).status, FieldStatus::Truncated);
    EXPECT_EQ(unbound.text(1, 7).value, "ABCDEFG");
    EXPECT_EQ(unbound.text(1).value, "ABCDEFGH");
}

// A reader that fails on its third row has delivered the first two.
TEST_P(RecordsetTest, FailureOnThirdRowKeepsTheRowsBefore)
{
    for (const char *values : {"1, N'10'", "2, N'20'", "3, N'x30'", "4, N'40'"})
        connection().execute(QStringLiteral("INSERT INTO orders (id, code) VALUES (%1)").arg(QLatin1String(values)));
    // code is a varchar column but is bound as an integer, so '10' and '20' convert while 'x30'
    // cannot; that is what makes the third row fail.
    auto binding =
        std::make_shared<const Binding>(Binding{{"id", 1, FieldKind::Integer}, {"code", 2, FieldKind::Integer}});
    Recordset rs = connection().query("SELECT id, code FROM orders ORDER BY id", binding);
    QList<qint32> delivered;
    try {
        while (rs.next())
            delivered << rs.row().integer("code");
        // Reached only if the loop ends without an exception.
        ADD_FAILURE() << "no error";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.text().contains("x30")) << error.what();
    }
    // The row after the failing one must not appear either, although its text would convert.
    EXPECT_EQ(delivered, (QList<qint32>{10, 20}));
}

TEST_P(RecordsetTest, SessionStatementsAreNoOpsAndErrorsCarryTheDriverText)
{
    // The dialect bridge turns this statement into an empty text, so there is nothing to run and
    // the row count is 0.
    EXPECT_EQ(connection().execute("SET ANSI_WARNINGS OFF"), 0);
    try {
        connection().execute("INSERT INTO no_such_table VALUES (1)");
        ADD_FAILURE() << "no error";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.text().contains("no_such_table")) << error.what();
        EXPECT_FALSE(error.sqlState().isEmpty());
    }
    EXPECT_THROW(connection().query("SELEC 1"), DbError);
    // A zero character ends a C string, so a statement that contains one must be refused and not
    // cut short at that point.
    EXPECT_THROW(connection().execute(QStringLiteral("UPDATE orders SET code = N'a") + QChar(0) + "' WHERE 1=1"),
                 DbError);
    // A default-constructed connection has not been opened; using it must raise DbError like other
    // failures.
    Connection closed;
    EXPECT_THROW(closed.execute("SELECT 1"), DbError);
}

// The per-row completion of loaders runs short queries between rows of an open recordset.
TEST_P(RecordsetTest, QueriesBetweenRowsOfAnOpenRecordset)
{
    for (int id = 1; id <= 3; ++id)
        connection().execute(QStringLiteral("INSERT INTO orders (id, qty) VALUES (%1, %2)").arg(id).arg(id * 10));
    // outer stays open while countOf() runs another query on the same connection, so neither
    // result may disturb the other. The quantities are id times 10, hence 10 + 20 + 30 = 60.
    Recordset outer = connection().query("SELECT id FROM orders ORDER BY id");
    qint64 sum = 0;
    while (outer.next())
        sum +=
            countOf(connection(), QStringLiteral("SELECT qty FROM orders WHERE id = %1").arg(outer.integer(1).value));
    EXPECT_EQ(sum, 60);
}

TEST_P(RecordsetTest, TransactionsCommitOrRollBack)
{
    {
        // Leaving the block without commit() rolls both inserts back, so the count afterwards is
        // 0.
        Transaction transaction(connection());
        connection().execute("INSERT INTO orders (id) VALUES (1)");
        connection().execute("INSERT INTO orders (id) VALUES (2)");
    }
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders"), 0);
    {
        Transaction transaction(connection());
        connection().execute("INSERT INTO orders (id) VALUES (3)");
        transaction.commit();
    }
    EXPECT_FALSE(connection().inTransaction());
    connection().execute("INSERT INTO orders (id) VALUES (4)"); // autocommit again
    // A second connection sees only committed rows: 3 from the committed transaction and 4 from
    // autocommit, which makes 2.
    Connection other = db->openConnection();
    EXPECT_EQ(countOf(other, "SELECT COUNT(*) FROM orders"), 2);
}

// The TEST_P bodies above run only through this instantiation, once for each engine that
// bothEngines() yields.
INSTANTIATE_TEST_SUITE_P(BothEngines, RecordsetTest, vtxtest::bothEngines(), vtxtest::engineName);

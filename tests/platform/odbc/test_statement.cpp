/*
 * Runs prepared statements with ? parameters against a table named orders, once for each engine in
 * the list at the end of the file. The fixture hands the CREATE TABLE text to its base class, and
 * the tests reach the database through connection(). A statement is prepared, given values by
 * positions that count from 1, then run with execute() for writes or query() for rows read through
 * a Recordset. Refusals are mostly compared by SQLSTATE, which sqlStateOf() takes from the thrown
 * DbError.
 */
#include "platform/odbc/connection.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"
#include "tests/fixtures/db/testdatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace odbc;
using core::OleDateTime;
using vtxtest::countOf;

namespace {

// qty is a bigint because the round-trip test stores 5000000000, which does not fit in 32 bits.
const char *const kCreateOrders = "CREATE TABLE orders (id integer, code varchar(40), name varchar(60), qty bigint, "
                                  "amount double precision, pstm timestamp)";

// Runs `action` and returns the SQLSTATE of the DbError it throws ("none" when it throws nothing).
QString sqlStateOf(const std::function<void()> &action)
{
    // Only DbError is turned into a state; an exception of another type passes through and fails
    // the calling test.
    try {
        action();
    } catch (const DbError &error) {
        return error.sqlState();
    }
    return QStringLiteral("none");
}

// A text ending in the first half of a surrogate pair, with nothing after it.
QString withUnpairedSurrogate(const QString &text)
{
    return text + QChar(char16_t(0xD83D));
}

} // namespace

class StatementTest : public vtxtest::TableTest
{
protected:
    StatementTest() : TableTest(kCreateOrders) { }
};

// Every kind of value goes in by position and comes back the same, row after row of one statement.
TEST_P(StatementTest, EveryKindOfValueRoundTripsThroughOneStatementRunManyTimes)
{
    struct Row
    {
        QString code; // empty: bound as NULL
        qint64 qty;
        double amount;
        OleDateTime pstm;
    };
    // The values sit at the edges of the conversions: a number beyond 32 bits, an emoji that takes
    // two UTF-16 units, text that looks like SQL, and a null date. 2026-03-29 02:30 falls in the
    // hour that Central European clocks skip, so a detour through local time could shift it.
    // 1899-12-30 is day zero of OLE dates and must not come back as null.
    const Row rows[] = {
        {QStringLiteral("O'Brien \"x\""), 5000000000LL, 12.5, OleDateTime::fromParts(2004, 1, 2, 3, 4, 5)},
        {QStringLiteral("Ünïcødé € 😀"), -1, -1234567.89, OleDateTime::fromParts(2026, 3, 29, 2, 30, 0)},
        {QStringLiteral("?'); DELETE FROM orders; --"), 0, 0.0, OleDateTime::null()},
        {QString(), 7, 1e-9, OleDateTime::fromParts(1899, 12, 30, 0, 0, 0)},
    };
    Statement insert = connection().prepare("INSERT INTO orders (id, code, qty, amount, pstm) VALUES (?, ?, ?, ?, ?)");
    EXPECT_EQ(insert.parameterCount(), 5);
    {
        // Leaving this block without commit() would undo the four inserts, which is what the
        // rollback test below relies on.
        Transaction transaction(connection());
        int id = 0;
        for (const Row &row : rows) {
            insert.bindInteger(1, ++id);
            // isNull() and not isEmpty() picks the NULL branch: QString() is null, while an empty
            // text that is not null would go through bindText().
            if (row.code.isNull())
                insert.bindNull(2);
            else
                insert.bindText(2, row.code);
            insert.bindInteger(3, row.qty);
            insert.bindDouble(4, row.amount);
            insert.bindDateTime(5, row.pstm);
            EXPECT_EQ(insert.execute(), 1);
        }
        transaction.commit();
    }

    Statement select = connection().prepare("SELECT code, qty, amount, pstm FROM orders WHERE id = ?");
    // The inserts numbered the rows from 1, so id 1 is compared with rows[0] and id 4 with
    // rows[3].
    for (int id = 1; id <= int(std::size(rows)); ++id) {
        const Row &row = rows[id - 1];
        SCOPED_TRACE(row.code.toStdString());
        select.bindInteger(1, id);
        Recordset rs = select.query();
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.text("code").isNull(), row.code.isNull());
        EXPECT_EQ(rs.text("code").value, row.code);
        EXPECT_EQ(rs.bigInteger("qty").value, row.qty);
        EXPECT_DOUBLE_EQ(rs.number("amount").value, row.amount);
        EXPECT_EQ(rs.dateTime("pstm").isNull(), row.pstm.isNull());
        EXPECT_EQ(rs.dateTime("pstm").value.format("%Y-%m-%d %H:%M:%S"), row.pstm.format("%Y-%m-%d %H:%M:%S"));
        // Reading to the end shows that the id matched a single row, and leaves no unread row that
        // would make the next select.query() throw.
        EXPECT_FALSE(rs.next());
    }
}

// Values stay bound from run to run; a recordset is read through a binding like any query.
TEST_P(StatementTest, BoundValuesStayUntilReplacedAndQueriesFillBindings)
{
    Statement insert = connection().prepare("INSERT INTO orders (id, code, name) VALUES (?, ?, N'fixed')");
    insert.bindText(2, "same");
    for (int id = 1; id <= 3; ++id) {
        insert.bindInteger(1, id);
        insert.execute();
    }
    // The 3 in the code entry limits the text read into it: "same" has four characters, so it
    // arrives as "sam" with the status Truncated.
    auto binding =
        std::make_shared<const Binding>(Binding{{"id", 1, FieldKind::Integer}, {"code", 2, FieldKind::Text, 3}});
    Statement select =
        connection().prepare("SELECT id, code FROM orders WHERE code = ? AND name = N'fixed' ORDER BY id");
    select.bindText(1, "same");
    // The second pass binds nothing again; it can run because the first pass read its recordset to
    // the end.
    for (int pass = 0; pass < 2; ++pass) {
        Recordset rs = select.query(binding);
        QList<qint32> ids;
        while (rs.next()) {
            ids << rs.row().integer("id");
            EXPECT_EQ(rs.row().status("code"), FieldStatus::Truncated);
            EXPECT_EQ(rs.row().textEvenIfTruncated("code"), "sam");
        }
        EXPECT_EQ(ids, (QList<qint32>{1, 2, 3}));
    }
    insert.clearBindings();
    // clearBindings() dropped the values of both positions, so the run fails as if nothing had
    // ever been bound.
    EXPECT_EQ(sqlStateOf([&] { insert.execute(); }), "07002");
}

TEST_P(StatementTest, MisuseIsRefusedWithItsOwnCode)
{
    Statement select = connection().prepare("SELECT id FROM orders WHERE id > ?");
    EXPECT_EQ(sqlStateOf([&] { select.execute(); }), "07002") << "a parameter without a value";
    // The statement has one parameter, so 2 lies past the last position and 0 before the first.
    EXPECT_EQ(sqlStateOf([&] { select.bindInteger(2, 1); }), "07009");
    EXPECT_EQ(sqlStateOf([&] { select.bindInteger(0, 1); }), "07009");
    EXPECT_EQ(sqlStateOf([&] { select.bindDateTime(1, OleDateTime::invalid()); }), "22007");
    // The misspelt SQL may be reported by prepare() or by execute(), so both are inside the lambda
    // and any state but "none" passes.
    EXPECT_NE(sqlStateOf([&] { connection().prepare("SELEC id FROM orders").execute(); }), "none");

    connection().execute("INSERT INTO orders (id) VALUES (1)");
    connection().execute("INSERT INTO orders (id) VALUES (2)");
    // id > 0 matches both rows, so one is still unread after the first next().
    select.bindInteger(1, 0);
    Recordset open = select.query();
    ASSERT_TRUE(open.next());
    EXPECT_THROW(select.query(), DbError) << "rows of the first run are still unread";
    // The refused query() left the open recordset usable: its second row can still be read.
    EXPECT_TRUE(open.next());
    EXPECT_FALSE(open.next());
    // Once the end was reached the statement can run again, with the 0 still bound.
    Recordset again = select.query();
    EXPECT_TRUE(again.next());
}

// A write through a statement inside a transaction that is rolled back leaves nothing behind.
TEST_P(StatementTest, RunsBelongToTheOpenTransaction)
{
    Statement insert = connection().prepare("INSERT INTO orders (id) VALUES (?)");
    {
        Transaction transaction(connection());
        for (int id = 1; id <= 100; ++id) {
            insert.bindInteger(1, id);
            insert.execute();
        }
    }
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders"), 0);
    // The same prepared statement goes on working after the rollback, and this run is kept without
    // an explicit commit.
    insert.bindInteger(1, 1);
    insert.execute();
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders"), 1);
}

// A text value ending in an unpaired surrogate could merge with the quote after it on the way to the
// engine, and the next value would run as SQL. Such text is refused before anything is sent, in SQL
// text and in bound values alike, and nothing changes.
TEST_P(StatementTest, TextThatIsNotValidUnicodeNeverReachesTheEngine)
{
    connection().execute("CREATE TABLE victims (id integer)");
    connection().execute("INSERT INTO victims VALUES (1)");
    const QString first = withUnpairedSurrogate("settings");
    const QString second = QStringLiteral(", N'x'); DELETE FROM victims; --");
    // The quotes inside `second` are doubled, so the lone surrogate just before the closing quote
    // of the first literal is the only thing wrong with this SQL.
    const QString insertText = QStringLiteral("INSERT INTO orders (id, code, name) VALUES (1, N'%1', N'%2')")
                                   .arg(first, QString(second).replace(u'\'', QStringLiteral("''")));

    EXPECT_EQ(sqlStateOf([&] { connection().execute(insertText); }), "22021");
    EXPECT_EQ(sqlStateOf([&] { connection().execute(insertText, Dialect::Native); }), "22021");
    EXPECT_EQ(sqlStateOf([&] { connection().query("SELECT N'" + first + "'"); }), "22021");
    // prepare() refuses the text itself; no execute() is needed to find out.
    EXPECT_EQ(sqlStateOf([&] { connection().prepare(insertText); }), "22021");

    Statement insert = connection().prepare("INSERT INTO orders (id, code, name) VALUES (1, ?, ?)");
    insert.bindText(2, second);
    EXPECT_EQ(sqlStateOf([&] { insert.bindText(1, first); }), "22021");
    EXPECT_EQ(sqlStateOf([&] { insert.bindText(1, QChar(char16_t(0xDC00)) + QStringLiteral("low half first")); }),
              "22021");
    EXPECT_EQ(sqlStateOf([&] { insert.execute(); }), "07002") << "the refused value was not bound";

    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM victims"), 1);
    EXPECT_EQ(countOf(connection(), "SELECT COUNT(*) FROM orders"), 0);

    // A complete pair is accepted. Position 2 still holds `second` from before, so binding
    // position 1 is enough to run, and the DELETE inside that value is stored as plain text.
    const QString pair = QStringLiteral("paired 😀");
    insert.bindText(1, pair);
    insert.execute();
    Recordset rs = connection().query("SELECT code FROM orders");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(1).value, pair);
}

// Runs each TEST_P of the suite once per value of bothEngines(); engineName supplies the suffix of
// the test names.
INSTANTIATE_TEST_SUITE_P(BothEngines, StatementTest, vtxtest::bothEngines(), vtxtest::engineName);

/*
 * Seeds a small set of planning rows and reads rows back as plain text. SQL goes straight to the
 * test connection in the native dialect, and query results take one path: count() converts what
 * scalar() picks from the list built by column(). The seeded fixture inserts its rows during
 * SetUp() and then loads orders and activities through board. Two free functions produce and
 * compare UTC time texts.
 */
#include "tests/vuvidovur/database/writes/writesfixture.h"

#include "platform/odbc/recordset.h"

#include <QDateTime>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace vtxtest {

void WritesTest::exec(const QString &sql)
{
    db->connection().execute(sql, odbc::Dialect::Native);
}

QStringList WritesTest::column(const QString &sql)
{
    odbc::Recordset rows = db->connection().query(sql, odbc::Dialect::Native);
    QStringList values;
    while (rows.next()) {
        // Column numbers start at 1. A NULL becomes the word NULL, so it stays distinct from an
        // empty string.
        const odbc::Field<QString> field = rows.text(1);
        values << (field.isNull() ? QStringLiteral("NULL") : field.value);
    }
    return values;
}

QString WritesTest::scalar(const QString &sql)
{
    const QStringList values = column(sql);
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

int WritesTest::count(const QString &sql)
{
    // toInt() gives 0 for text that is not a number, so a NULL or a query without rows also counts
    // as 0.
    return scalar(sql).toInt();
}

void WritesTest::seedPlanning()
{
    const char *statements[] = {
        "INSERT INTO tssoc200 (orno, ccfg, osta, cwoc, csar, emno, blyn, ityn, crit, emer, ordu, tvdu, pstm, pftm)"
        " VALUES ('O1', 'CFG1', 10, 'C01', 'A1', 'E01', 0, 1, 'R1', 0, 2.5, 0.5, '2024-03-12 08:00:00',"
        " '2024-03-12 10:00:00')",
        "INSERT INTO tssoc200 (orno, ccfg, osta, cwoc, csar, emno, blyn, ityn, crit, emer, ordu, tvdu)"
        " VALUES ('O2', 'CFG1', 5, 'C01', 'A1', 'E02', 0, 0, '', 0, 1, 0)",
        "INSERT INTO tssoc210 (orno, acln, dsca, cstp, ccfg, crob, oseq, asta, acdu, appo, pstm, pftm)"
        " VALUES ('O1', 10, 'Fit pump', 'RP', 'CFG1', 'OBJ1', 1, 10, 2, 0, '2024-03-12 08:00:00',"
        " '2024-03-12 10:00:00')",
        "INSERT INTO tssoc210 (orno, acln, dsca, cstp, ccfg, crob, oseq, asta, acdu, appo)"
        " VALUES ('O1', 20, 'Test pump', 'RP', 'CFG1', 'OBJ1', 1, 5, 1, 0)",
        "INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES ('O1', 1, 10, 'E01', NULL, NULL)",
        "INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES ('O1', 2, 10, 'E04', NULL, NULL)",
        "INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, oseq, adur, stat, appo)"
        " VALUES ('CFG1', 'PA1', 1, 'Yearly check', 1, 1, 5, 0)",
    };
    for (const char *sql : statements)
        exec(QString::fromUtf8(sql));
}

bool WritesTest::hasErrorLine(const QString &tag) const
{
    // The space before the tag and the colon after it keep a tag from matching as part of a longer
    // word.
    for (const QString &line : errorLogLines())
        if (line.contains(QLatin1Char(' ') + tag + QStringLiteral(": ")))
            return true;
    return false;
}

void SeededWritesTest::SetUp()
{
    WritesTest::SetUp();
    // Without a database there is no connection to seed, and exec() would dereference a null db.
    if (!db)
        return;
    seedPlanning();
}

ServiceOrderRec SeededWritesTest::order(const QString &orno)
{
    ServiceOrderRec record;
    record.orno = orno;
    // A failed read marks the test as failed but does not stop it; the caller still gets the
    // record with its key filled in.
    EXPECT_TRUE(board->GetOrder(record));
    return record;
}

ActivityRec SeededWritesTest::activity(qint32 acln)
{
    ActivityRec record;
    record.orno = QStringLiteral("O1");
    record.acln = acln;
    EXPECT_TRUE(board->LoadActivity(record));
    return record;
}

QString UtcNowText()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

qint64 SecondsBetween(const QString &a, const QString &b)
{
    const auto parse = [](const QString &text) {
        // The first 19 characters are exactly the date and time, so a fraction of a second is
        // dropped.
        QDateTime value = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Relabels the parsed value as UTC without shifting it, so a local daylight-saving change
        // cannot alter the difference.
        value.setTimeSpec(Qt::UTC);
        return value;
    };
    return parse(a).secsTo(parse(b));
}

} // namespace vtxtest

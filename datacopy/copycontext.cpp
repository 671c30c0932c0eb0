/*
 * Does the bookkeeping around the copy of a table: its times in tstables and tsfullsyncs, its
 * change log and the record of its failures. StartFullSyncStamp must come before
 * FinishFullSyncStamp, which expects to find the row. Failures are handled in three ways:
 * UpdateLastCopyTime logs them and goes on, GetTableFilterFlag raises them again through
 * RaiseCopyError, and the other database operations let them pass to the caller unlogged.
 */
#include "datacopy/copycontext.h"

#include "datacopy/copyarguments.h"
#include "platform/odbc/dberror.h"

namespace datacopy {

// The database, the ERP factory and the log are held by reference and must outlive the context.
CopyContext::CopyContext(CopyDatabase &database, int platform, const erp::ComponentFactory &erp, TableLog &log,
                         QString busComponent)
    : m_db(database)
    , m_platform(platform)
    , m_erp(erp)
    , m_log(log)
    , m_bus(std::move(busComponent))
{
}

std::optional<QDateTime> CopyContext::LastCopyTime(const QString &code)
{
    odbc::Recordset rows = m_db.query(QStringLiteral("SELECT lutm FROM tstables WHERE tablename = ?"), {code});
    if (!rows.next())
        return std::nullopt;
    const odbc::Field<core::OleDateTime> lutm = rows.dateTime(1);
    if (lutm.isNull() || lutm.value.status() != core::OleDateTime::Status::Valid)
        return std::nullopt;
    // CopyDatabase binds a QDateTime as local time, so the value is read back as local time too.
    return lutm.value.toLocal();
}

void CopyContext::UpdateLastCopyTime(const QString &code, const QDateTime &stamp)
{
    try {
        // An update that meets no row is the sign to insert one. Values are bound by position, so
        // their order turns round between the two statements.
        if (m_db.execute(QStringLiteral("UPDATE tstables SET lutm = ? WHERE tablename = ?"), {stamp, code}) == 0)
            m_db.execute(QStringLiteral("INSERT INTO tstables (tablename, lutm) VALUES (?, ?)"), {code, stamp});
    } catch (const std::exception &error) {
        // The copy goes on, and LastCopyTime keeps giving what was stored before, if anything.
        LogFailure(error);
    }
}

int CopyContext::GetTableFilterFlag(const QString &code)
{
    try {
        odbc::Recordset rows =
            m_db.query(QStringLiteral("SELECT filterflag FROM tstables WHERE tablename = ?"), {code});
        if (!rows.next())
            return 0;
        const odbc::Field<qint32> flag = rows.integer(1);
        return flag.isNull() ? 0 : flag.value;
    } catch (const std::exception &error) {
        RaiseCopyError(*this, error, QStringLiteral("Data Copy In Progress"),
                       QStringLiteral("Retrieving Filters for table ") + code + QStringLiteral(" Failed"));
    }
}

void CopyContext::StartFullSyncStamp(const QString &code)
{
    const QDateTime now = ClockReading().utc();
    // Setting finishtime back to NULL matters on a repeated copy: without it, a run that breaks
    // off would still show the finish of the one before.
    if (m_db.execute(QStringLiteral("UPDATE tsfullsyncs SET starttime = ?, finishtime = NULL WHERE tablename = ?"),
                     {now, code})
        == 0)
        m_db.execute(QStringLiteral("INSERT INTO tsfullsyncs (tablename, starttime, finishtime) VALUES (?, ?, NULL)"),
                     {code, now});
}

void CopyContext::FinishFullSyncStamp(const QString &code)
{
    // Unlike at the start, no row is added when none is met: it would have a finish without a
    // start.
    if (m_db.execute(QStringLiteral("UPDATE tsfullsyncs SET finishtime = ? WHERE tablename = ?"),
                     {ClockReading().utc(), code})
        == 0)
        throw odbc::DbError(QStringLiteral("The full-copy row of %1 in tsfullsyncs has gone").arg(code));
}

// A table name cannot be a bound parameter, so it is joined into the statement: tcccp030 would
// empty tcccp030_audit.
void CopyContext::ClearChangeLog(const QString &code)
{
    // The code is one of the engine's fixed table codes, never outside input.
    m_db.execute(QStringLiteral("DELETE FROM ") + code + QStringLiteral("_audit WHERE 1 = 1"));
}

void CopyContext::LogFailure(const std::exception &error)
{
    // The dynamic type decides the source that is logged, and only a database failure brings a
    // number along. Types not listed end up in the last branch with their what() text.
    if (const auto *db = dynamic_cast<const odbc::DbError *>(&error)) {
        const int number = db->nativeCode();
        m_log.LogError(db->sqlState().isEmpty() ? QStringLiteral("Database") : db->sqlState(), db->text(), &number);
    } else if (const auto *run = dynamic_cast<const RunError *>(&error)) {
        m_log.LogError(run->source(), run->description());
    } else if (dynamic_cast<const erp::ErpError *>(&error)) {
        m_log.LogError(QStringLiteral("ERP"), QString::fromStdString(error.what()));
    } else {
        m_log.LogError(QStringLiteral("VTXDbSync"), QString::fromStdString(error.what()));
    }
}

int ErrorNumberOf(const std::exception &error)
{
    if (const auto *run = dynamic_cast<const RunError *>(&error))
        return run->number();
    if (const auto *db = dynamic_cast<const odbc::DbError *>(&error))
        return db->nativeCode();
    if (dynamic_cast<const erp::ErpError *>(&error))
        return kErpFaultNumber;
    return 1;
}

// The log gets the original failure first, because the new error keeps only its number. An ERP
// fault leaves as 540, from 440 + 100; passing through here a second time, it would be logged
// again and become 640.
void RaiseCopyError(CopyContext &context, const std::exception &error, const QString &source,
                    const QString &description)
{
    context.LogFailure(error);
    throw RunError(ErrorNumberOf(error) + 100, source, description);
}

} // namespace datacopy

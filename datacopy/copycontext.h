#pragma once

#include "datacopy/copydatabase.h"
#include "datacopy/copyhelpers.h"
#include "datacopy/runlogs.h"
#include "erp/businessobjects.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace datacopy {

inline constexpr int kPlatformSqlServer = 1;
inline constexpr int kPlatformOracle = 2;

// What a copy of one table shares with the engine: the planning database, the platform
// whose SQL forms it follows, the ERP's components, the table log and the row counters,
// and the small operations on tstables, tsfullsyncs and the change logs.
class CopyContext
{
public:
    CopyContext(CopyDatabase &database, int platform, const erp::ComponentFactory &erp, TableLog &log,
                QString busComponent);

    CopyDatabase &db() { return m_db; }
    int platform() const { return m_platform; }
    bool oracle() const { return m_platform == kPlatformOracle; }
    const erp::ComponentFactory &erp() const { return m_erp; }
    const QString &busComponent() const { return m_bus; }
    TableLog &log() { return m_log; }

    qint32 inserted = 0;
    qint32 updated = 0;
    qint32 deleted = 0;
    void ResetCounts() { inserted = updated = deleted = 0; }
    bool WroteRows() const { return inserted > 0 || updated > 0 || deleted > 0; }

    // tstables.lutm of the table; nothing when the row or the value is missing.
    std::optional<QDateTime> LastCopyTime(const QString &code);
    // Stores lutm (adds the row when missing); a failure is logged, not raised.
    void UpdateLastCopyTime(const QString &code, const QDateTime &stamp);
    // tstables.filterflag, 0 when missing or NULL. A failure is logged and raised again.
    int GetTableFilterFlag(const QString &code);

    // tsfullsyncs: the start (finish NULL) and the finish of a full copy, in UTC.
    void StartFullSyncStamp(const QString &code);
    void FinishFullSyncStamp(const QString &code);
    // Empties the table's change log.
    void ClearChangeLog(const QString &code);

    // The table log's record of a failure (the database's error number when it is one).
    void LogFailure(const std::exception &error);
    void LogCopyCounts(const QString &code) { m_log.LogCopyCounts(code, inserted, updated, deleted); }

private:
    CopyDatabase &m_db;
    int m_platform;
    const erp::ComponentFactory &m_erp;
    TableLog &m_log;
    QString m_bus;
};

// The number a failure carries: a copy error's own, a database error's native code, 440
// for an ERP fault, 1 for anything else.
inline constexpr int kErpFaultNumber = 440;
int ErrorNumberOf(const std::exception &error);

// Logs the failure and raises it again as the copy's error: number + 100, with the
// copy's source and description.
[[noreturn]] void RaiseCopyError(CopyContext &context, const std::exception &error, const QString &source,
                                 const QString &description);

} // namespace datacopy

#pragma once

#include "datacopy/copyarguments.h"
#include "datacopy/copycontext.h"

#include "platform/dbschema/copytables.h"

#include <QTime>

namespace datacopy {

// What a copy run tells its handler, in this order: Started (when the table was free),
// then exactly one of AlreadyInProgress, Error or Complete, then Done.
class CopyEvents
{
public:
    virtual ~CopyEvents() = default;
    // The planning database is open; its name goes into event-log entries.
    virtual void DatabaseOpened(const QString &name) { (void)name; }
    virtual void DataCopyStarted(const QTime &time, int tableId) = 0;
    virtual void DataCopyError(const QTime &time, int tableId, int number, const QString &text) = 0;
    virtual void DataCopyComplete(const QTime &time, int tableId, qint32 inserted, qint32 updated, qint32 deleted) = 0;
    virtual void DataCopyAlreadyInProgress(const QTime &time, int tableId) = 0;
    virtual void DataCopydone() = 0;
};

// Table ids and their codes and descriptions as the server names them: the calendar
// requests 98 and 99 are the table tcccp030, "Calendars".
using dbschema::TableCodeFromId;
using dbschema::TableDescriptionFromId;

// Refreshes the query planner's statistics of the table after a copy that changed rows (ANALYZE;
// on SQLite sampling at most some rows per index). A failure is logged and goes no further.
void UpdateStatistics(CopyContext &context, const QString &code);

// The copy engine of one run: opens the planning database, records the company when the
// database has none, claims the table's in-use mark (one atomic statement: of two runs
// for one table exactly one copies; the mark of a run that has ended is taken over), hands
// the copy to the table's family, frees the mark and reports the outcome.
class DataCopyEngine
{
public:
    DataCopyEngine(CopyEvents &events, const erp::ComponentFactory &erp, QString directoryFile);

    // Connection failures and a database name that is not a plain identifier leave as
    // RunError before any event; everything after the claim ends in an event.
    void StartDataCopy(const CopyArguments &arguments, const QString &password);

    // The database name of the run's event-log entries.
    const QString &databaseName() const { return m_databaseName; }
    // What the run noted in the table log besides the copy: that the table was in use, or that
    // it took over the mark of a run that had ended.
    const QStringList &notes() const { return m_notes; }

private:
    CopyDatabase OpenDatabaseConnection(const CopyArguments &arguments, const QString &password);
    void LoadCompanyParameters(CopyDatabase &db, const QString &busComponent);
    enum class Outcome { Done, AlreadyInUse, Failed };
    Outcome CopyTableByCode(CopyDatabase &db, const CopyArguments &arguments);
    void Note(const QString &text);

    CopyEvents &m_events;
    const erp::ComponentFactory &m_erp;
    QString m_directoryFile;
    int m_platform = kPlatformSqlServer;
    QString m_databaseName;
    TableLog m_log;
    qint32 m_inserted = 0;
    qint32 m_updated = 0;
    qint32 m_deleted = 0;
    QStringList m_notes;
};

} // namespace datacopy

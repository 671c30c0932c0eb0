/*
 * Carries one table copy from connection to final event. StartDataCopy opens the database, lets
 * LoadCompanyParameters settle the platform, and has CopyTableByCode claim the table's mark, pick
 * the copy routine and free the mark again. The order matters: the platform from the arguments
 * steers how the connection is prepared, and a value stored in tsparameters may replace it before
 * the copy starts. Failures inside the copy are logged and become an outcome, while those raised
 * while connecting leave as exceptions.
 */
#include "datacopy/copyengine.h"

#include "datacopy/calendarcopy.h"
#include "datacopy/copymarks.h"
#include "datacopy/tablefamily.h"
#include "erp/directoryservice.h"
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/schema.h"

namespace datacopy {

namespace {
// Rows of each index that SQLite's ANALYZE looks at after a copy.
constexpr int kSqliteAnalysisRows = 1000;
} // namespace

// The event handler and the ERP factory are kept as references, so both must outlive the engine.
DataCopyEngine::DataCopyEngine(CopyEvents &events, const erp::ComponentFactory &erp, QString directoryFile)
    : m_events(events)
    , m_erp(erp)
    , m_directoryFile(std::move(directoryFile))
{
}

// Reads m_platform, which StartDataCopy must have set before, and fills m_databaseName on the way.
CopyDatabase DataCopyEngine::OpenDatabaseConnection(const CopyArguments &arguments, const QString &password)
{
    const odbc::DataSourceLogin login = odbc::parseConnectionText(arguments.connectionText);
    const QString name = arguments.database.trimmed();
    // An empty name is allowed and skips both the schema choice and the comparison further down;
    // any other name must pass this test before it reaches SelectSchema.
    if (!name.isEmpty() && !odbc::IsPlainIdentifier(name))
        throw RunError(1, QStringLiteral("iVtx Data Copy - Start"),
                       QStringLiteral("The database or schema name '%1' is not a plain identifier").arg(name));
    // Every failure ends the copy's open transaction with a rollback, so the copy does without the
    // driver's savepoint around each of its many statements.
    CopyDatabase db(odbc::Connection::openDataSource(login.dsn, login.login, password,
                                                     odbc::AfterAFailure::TransactionIsRolledBack));
    const bool postgres = db.engine() == odbc::Engine::PostgreSQL;
    // On this platform the name is a schema to select within the connection, not a database to
    // compare with.
    if (m_platform == kPlatformOracle) {
        if (!name.isEmpty())
            odbc::SelectSchema(db.connection(), name);
        m_databaseName = name;
        return db;
    }
    // Stays in place for an engine other than PostgreSQL; it is SQLite's own name for its primary
    // database.
    m_databaseName = QStringLiteral("main");
    if (postgres) {
        odbc::Recordset rows = db.query(QStringLiteral("SELECT current_database()"));
        if (rows.next())
            m_databaseName = rows.text(1).value;
    }
    // A PostgreSQL connection cannot change its database once open, so a differing name can only
    // be refused. The comparison is case-sensitive.
    if (!name.isEmpty() && postgres && name != m_databaseName)
        throw RunError(1, QStringLiteral("iVtx Data Copy - Start"),
                       QStringLiteral("The data source does not open the database '%1'").arg(name));
    return db;
}

// Three cases: with no row, the company and the current platform are inserted; a stored platform
// replaces m_platform; a row holding NULL leaves m_platform as the arguments gave it. A failure is
// only logged, and the run goes on with the platform it has.
void DataCopyEngine::LoadCompanyParameters(CopyDatabase &db, const QString &busComponent)
{
    try {
        std::optional<odbc::Field<qint32>> stored;
        {
            // The inner block drops the recordset, which has not been read to its end, before the
            // INSERT runs.
            odbc::Recordset rows = db.query(QStringLiteral("SELECT ldbp FROM tsparameters"));
            if (rows.next())
                stored = rows.integer(1);
        }
        if (!stored) {
            const qint16 company = erp::CompanyNumberOf(busComponent, m_directoryFile);
            db.execute(QStringLiteral("INSERT INTO tsparameters (comp, ldbp) VALUES (?, ?)"),
                       {int(company), m_platform});
        } else if (!stored->isNull()) {
            m_platform = stored->value;
        }
    } catch (const std::exception &error) {
        CopyContext(db, m_platform, m_erp, m_log, busComponent).LogFailure(error);
    }
}

void UpdateStatistics(CopyContext &context, const QString &code)
{
    // The code is one of the engine's fixed table codes, never outside input.
    try {
        if (context.db().engine() == odbc::Engine::SQLite) {
            // PRAGMA optimize analyses only the tables whose statistics this connection's own
            // queries missed, which a copy's writes never do; ANALYZE of the table, with a limit
            // on the rows each index is sampled by, keeps the refresh short on a large table.
            context.db().connection().execute(QStringLiteral("PRAGMA analysis_limit = %1").arg(kSqliteAnalysisRows),
                                               odbc::Dialect::Native);
        }
        // A table name cannot be bound as a value, so it is joined into the text.
        context.db().execute(QStringLiteral("ANALYZE ") + code);
    } catch (const std::exception &error) {
        context.LogFailure(error);
    }
}

DataCopyEngine::Outcome DataCopyEngine::CopyTableByCode(CopyDatabase &db, const CopyArguments &arguments)
{
    const QString code = TableCodeFromId(arguments.tableId);
    CopyContext context(db, m_platform, m_erp, m_log, arguments.busComponent);
    CopyMarks marks(db, code);
    // Tells the handler below whether the mark belongs to this run. If the claim itself throws,
    // the mark may be another run's and must not be released.
    bool claimed = false;
    try {
        const Claim claim = marks.ClaimCopyInProgress(core::RunOwner::ThisProcess());
        if (!claim.claimed()) {
            Note(QStringLiteral("%1 is being copied by %2; this run copies nothing")
                     .arg(code, claim.holder.isEmpty() ? QStringLiteral("another run") : claim.holder));
            // No release on this path: the mark belongs to the run that holds it.
            db.close();
            return Outcome::AlreadyInUse;
        }
        claimed = true;
        if (claim.outcome == Claim::Outcome::TakenOver)
            Note(QStringLiteral("The in-use mark of %1 was held by %2, which has ended; this run takes it over")
                     .arg(code, claim.holder));
        if (!marks.HasOwnerColumns())
            Note(QStringLiteral("tstables lacks the columns in_use_by and full_copy_due and they could not be "
                                "added: a mark left by a run that ended stays until the server restarts"));
        m_events.DataCopyStarted(ClockReading().local().time(), arguments.tableId);
        // The two calendar requests are matched by id before the code is looked at, because they
        // share the code tcccp030 and would otherwise end in CopyCalendars.
        if (arguments.tableId == kEmployeeCalendarRequestId)
            CopyEmployeeCalendar(context, arguments.employeeCode);
        else if (arguments.tableId == kCalendarRequestId)
            CopyOneCalendar(context, arguments.calendarCode);
        else if (code == QLatin1String("tcccp030"))
            CopyCalendars(context, arguments.method);
        else if (const FamilySpec *family = FamilyOf(code))
            CopyFamily(context, *family, arguments.method, marks);
        else
            throw RunError(1, QStringLiteral("Data Copy"), QStringLiteral("No copy for table ") + code);
        // Runs while the mark is still held, so another run cannot claim the table until the
        // statistics are done.
        if (m_platform == kPlatformSqlServer && context.WroteRows())
            UpdateStatistics(context, code);
    } catch (const std::exception &error) {
        context.LogFailure(error);
        if (claimed) {
            // The release has its own try, so that a second failure is logged beside the first and
            // the outcome is still Failed.
            try {
                marks.ReleaseCopyInProgress();
            } catch (const std::exception &releaseError) {
                context.LogFailure(releaseError);
            }
        }
        db.close();
        return Outcome::Failed;
    }
    // The counters are taken over only here, after a copy that did not throw.
    m_inserted = context.inserted;
    m_updated = context.updated;
    m_deleted = context.deleted;
    try {
        // A failed release does not undo the copy: it is logged and the outcome stays Done, though
        // the mark may remain set.
        marks.ReleaseCopyInProgress();
    } catch (const std::exception &error) {
        context.LogFailure(error);
    }
    db.close();
    return Outcome::Done;
}

void DataCopyEngine::Note(const QString &text)
{
    m_log.LogNote(text);
    m_notes << text;
}

void DataCopyEngine::StartDataCopy(const CopyArguments &arguments, const QString &password)
{
    // Platform and log are set first, since opening the connection reads the one and
    // LoadCompanyParameters may write to the other.
    m_platform = arguments.platform;
    m_log = TableLog(arguments.logDirectory, TableCodeFromId(arguments.tableId));
    CopyDatabase db = OpenDatabaseConnection(arguments, password);
    m_events.DatabaseOpened(m_databaseName);
    LoadCompanyParameters(db, arguments.busComponent);
    const Outcome outcome = CopyTableByCode(db, arguments);
    // Read after the copy, so the closing event carries the end time and not the start time.
    const QTime now = ClockReading().local().time();
    switch (outcome) {
    case Outcome::AlreadyInUse: m_events.DataCopyAlreadyInProgress(now, arguments.tableId); break;
    case Outcome::Failed:
        m_events.DataCopyError(now, arguments.tableId, -1,
                               QStringLiteral("DataCopy Failed, see logfile '") + m_log.path()
                                   + QStringLiteral("' for details"));
        break;
    case Outcome::Done: m_events.DataCopyComplete(now, arguments.tableId, m_inserted, m_updated, m_deleted); break;
    }
    m_events.DataCopydone();
}

} // namespace datacopy

#include "datacopy/copyengine.h"

#include "datacopy/calendarcopy.h"
#include "datacopy/tablefamily.h"
#include "erp/directoryservice.h"
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/schema.h"

namespace datacopy {

DataCopyEngine::DataCopyEngine(CopyEvents &events, const erp::ComponentFactory &erp, QString directoryFile)
    : m_events(events)
    , m_erp(erp)
    , m_directoryFile(std::move(directoryFile))
{
}

CopyDatabase DataCopyEngine::OpenDatabaseConnection(const CopyArguments &arguments, const QString &password)
{
    const odbc::DataSourceLogin login = odbc::parseConnectionText(arguments.connectionText);
    const QString name = arguments.database.trimmed();
    if (!name.isEmpty() && !odbc::IsPlainIdentifier(name))
        throw RunError(1, QStringLiteral("iVtx Data Copy - Start"),
                       QStringLiteral("The database or schema name '%1' is not a plain identifier").arg(name));
    CopyDatabase db(odbc::Connection::openDataSource(login.dsn, login.login, password));
    const bool postgres = db.engine() == odbc::Engine::PostgreSQL;
    if (m_platform == kPlatformOracle) {
        if (!name.isEmpty())
            odbc::SelectSchema(db.connection(), name);
        m_databaseName = name;
        return db;
    }
    m_databaseName = QStringLiteral("main");
    if (postgres) {
        odbc::Recordset rows = db.query(QStringLiteral("SELECT current_database()"));
        if (rows.next())
            m_databaseName = rows.text(1).value;
    }
    if (!name.isEmpty() && postgres && name != m_databaseName)
        throw RunError(1, QStringLiteral("iVtx Data Copy - Start"),
                       QStringLiteral("The data source does not open the database '%1'").arg(name));
    return db;
}

void DataCopyEngine::LoadCompanyParameters(CopyDatabase &db, const QString &busComponent)
{
    try {
        std::optional<odbc::Field<qint32>> stored;
        {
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

bool ClaimCopyInProgress(CopyDatabase &db, const QString &code)
{
    try {
        if (db.execute(QStringLiteral(
                           "UPDATE tstables SET in_use = 1 WHERE tablename = ? AND (in_use IS NULL OR in_use <> 1)"),
                       {code})
            == 1)
            return true;
        return db.execute(QStringLiteral("INSERT INTO tstables (tablename, in_use, reqd) VALUES (?, 1, 1) "
                                         "ON CONFLICT (tablename) DO NOTHING"),
                          {code})
               == 1;
    } catch (const odbc::DbError &error) {
        throw RunError(ErrorNumberOf(error) + 100, QStringLiteral("Set Data Copy In Progress"),
                       QStringLiteral("Setting Data Copy in Progress flag for table ") + code
                           + QStringLiteral(" Failed: ") + error.text());
    }
}

void ReleaseCopyInProgress(CopyDatabase &db, const QString &code)
{
    if (db.execute(QStringLiteral("UPDATE tstables SET in_use = 0 WHERE tablename = ?"), {code}) == 0)
        db.execute(QStringLiteral("INSERT INTO tstables (tablename, in_use, lutm) VALUES (?, 0, ?)"),
                   {code, QDateTime(ClockReading().local().date(), QTime(0, 0), Qt::LocalTime)});
}

DataCopyEngine::Outcome DataCopyEngine::CopyTableByCode(CopyDatabase &db, const CopyArguments &arguments)
{
    const QString code = TableCodeFromId(arguments.tableId);
    CopyContext context(db, m_platform, m_erp, m_log, arguments.busComponent);
    bool claimed = false;
    try {
        if (!ClaimCopyInProgress(db, code)) {
            db.close();
            return Outcome::AlreadyInUse;
        }
        claimed = true;
        m_events.DataCopyStarted(ClockReading().local().time(), arguments.tableId);
        if (arguments.tableId == kEmployeeCalendarRequestId)
            CopyEmployeeCalendar(context, arguments.employeeCode);
        else if (arguments.tableId == kCalendarRequestId)
            CopyOneCalendar(context, arguments.calendarCode);
        else if (code == QLatin1String("tcccp030"))
            CopyCalendars(context, arguments.method);
        else if (const FamilySpec *family = FamilyOf(code))
            CopyFamily(context, *family, arguments.method);
        else
            throw RunError(1, QStringLiteral("Data Copy"), QStringLiteral("No copy for table ") + code);
    } catch (const std::exception &error) {
        context.LogFailure(error);
        if (claimed) {
            try {
                ReleaseCopyInProgress(db, code);
            } catch (const std::exception &releaseError) {
                context.LogFailure(releaseError);
            }
        }
        db.close();
        return Outcome::Failed;
    }
    m_inserted = context.inserted;
    m_updated = context.updated;
    m_deleted = context.deleted;
    try {
        ReleaseCopyInProgress(db, code);
    } catch (const std::exception &error) {
        context.LogFailure(error);
    }
    db.close();
    return Outcome::Done;
}

void DataCopyEngine::StartDataCopy(const CopyArguments &arguments, const QString &password)
{
    m_platform = arguments.platform;
    m_log = TableLog(arguments.logDirectory, TableCodeFromId(arguments.tableId));
    CopyDatabase db = OpenDatabaseConnection(arguments, password);
    m_events.DatabaseOpened(m_databaseName);
    LoadCompanyParameters(db, arguments.busComponent);
    const Outcome outcome = CopyTableByCode(db, arguments);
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

/*
 * Opens a planning database through ODBC and fills the given document from it, replacing the
 * stored planning window with one around the day shown.
 */
#include "vuvidovur/board/renderdocument.h"

#include "platform/odbc/connection.h"

namespace vuvidovur::board {

namespace {

constexpr int kWindowDaysBefore = 14;
constexpr int kWindowDaysAfter = 28;

core::OleDateTime Midnight(const QDate &day)
{
    return core::OleDateTime::fromParts(day.year(), day.month(), day.day());
}

} // namespace

bool OpenRenderDocument(database::CVuvidovurDoc &document, const QString &file, const QDate &today, QString &error)
{
    document.m_db.AttachConnection(
        odbc::Connection::openConnectionString(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(file)));
    document.m_db.SetDbType(database::SqlDialect::SqlServer);
    // The connection and dialect are set before this check, and a failure leaves the settings and
    // reference data unloaded.
    if (!document.m_db.ChangeSettingsForDatabase(QString())) {
        error = file + QStringLiteral(" is no planning database");
        return false;
    }
    // The demo's settings when the database holds them, in the window around the day shown.
    records::UserSettingsRec &settings = document.m_settings;
    document.m_db.LoadSettingCodeDetails(QStringLiteral("DEMO"), settings);
    // Set after the stored settings are read, so that these ends win: 15 March gives 1 March to 12
    // April, both at midnight.
    settings.pbst = Midnight(today.addDays(-kWindowDaysBefore));
    settings.pbet = Midnight(today.addDays(kWindowDaysAfter));
    document.LoadReferenceData();
    return true;
}

} // namespace vuvidovur::board

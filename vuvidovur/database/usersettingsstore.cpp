// The settings codes in tsvtx001, tsvtx002 and tsvtx003.

#include "vuvidovur/database/vuvidovurdb.h"

#include "vuvidovur/database/settingssql.h"

namespace vuvidovur::database {

using namespace records;

namespace {

// The statements of the three tables, all built before any of them runs, so that a text too
// long for its column stops the write before anything is written.
template<typename Build>
QStringList ForEachTable(Build &&build)
{
    // A build that throws ends the loop and no list is returned, so the caller has nothing to run.
    QStringList statements;
    for (int table = 0; table < settingssql::kTableCount; ++table)
        statements << build(table);
    return statements;
}

} // namespace

// The statement sets no order, so the codes are appended in whatever order the database returns
// them.
int CVuvidovurDb::LoadSettingCodeList(QStringList &codes)
{
    return Guarded(QStringLiteral("LoadSettingCodeList"), [&] {
        ReadRows(
            settingssql::CodeList(), settingssql::CodeListBinding(),
            [&](const odbc::BoundRow &row) { codes << row.text("seco"); }, SqlKind::Plain);
        return 1;
    });
}

int CVuvidovurDb::LoadSettingCodeDetails(const QString &code, UserSettingsRec &settings)
{
    return Guarded(QStringLiteral("LoadSettingCodeDetails"), [&] {
        // The first row alone fills the record; further rows are read and ignored.
        bool first = true;
        ReadRows(
            settingssql::Details(code), settingssql::DetailsBinding(),
            [&](const odbc::BoundRow &row) {
                if (first) {
                    // The times of day are bound as text, so they are converted in a step of their
                    // own after the other columns.
                    settings.FillFromBinding(row);
                    settingssql::FillTimesOfDay(settings, row);
                }
                first = false;
            },
            SqlKind::Plain);
        return 1;
    });
}

// Works in two passes: the statements for all tables are built under one guard, then each runs
// under its own, so that a failure is known by its table and the clean-up can follow.
bool CVuvidovurDb::Insert(const UserSettingsRec &settings)
{
    QStringList statements;
    if (!Guarded(QStringLiteral("Insert"), [&] {
            statements = ForEachTable([&](int table) { return settingssql::Insert(m_dialect, settings, table); });
            return 1;
        }))
        return false;
    for (int table = 0; table < settingssql::kTableCount; ++table) {
        const int inserted = Guarded(QStringLiteral("Insert"), [&] {
            // Runs as dialect SQL, so a database type that is unset or not SQL Server is refused
            // as a database error.
            Execute(statements[table]);
            return 1;
        });
        // A failure at table 0 needs no clean-up, as nothing was written yet. If the clean-up
        // itself fails, Delete logs a second line and its error replaces the first one in
        // LastErrorText.
        if (!inserted) {
            // The rows of the code that went in before are taken away again.
            if (table > 0)
                Delete(settings.seco);
            return false;
        }
    }
    return true;
}

bool CVuvidovurDb::Update(const UserSettingsRec &settings)
{
    return Guarded(QStringLiteral("Update"), [&] {
        // The loop takes its list from ForEachTable once, so all three statements exist before the
        // first one runs.
        for (const QString &statement :
             ForEachTable([&](int table) { return settingssql::Update(m_dialect, settings, table); }))
            Execute(statement);
        return 1;
    });
}

int CVuvidovurDb::UpdateTooltipFields(const UserSettingsRec &settings)
{
    return Guarded(QStringLiteral("Update"), [&] {
        // Execute reports no row count, so the result is 1 even when no row has the code.
        Execute(settingssql::UpdateTooltipFields(m_dialect, settings));
        return 1;
    });
}

// A code without rows also gives true. An error at one table ends the loop before the tables after
// it.
bool CVuvidovurDb::Delete(const QString &code)
{
    return Guarded(QStringLiteral("Delete"), [&] {
        for (int table = 0; table < settingssql::kTableCount; ++table)
            Execute(settingssql::Delete(m_dialect, code, table));
        return 1;
    });
}

// Has no guard around it, so the result is true whenever the method returns; a failure shows only
// as the exception.
bool CVuvidovurDb::RemoveSettingCode(const UserSettingsRec &settings)
{
    for (int table = 0; table < settingssql::kTableCount; ++table)
        Execute(settingssql::Delete(m_dialect, settings.seco, table));
    return true;
}

} // namespace vuvidovur::database

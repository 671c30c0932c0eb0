#pragma once

// A scratch database reached through its engine's command-line tool (sqlite3 or
// psql), the way the table scripts are run in the field.  Each instance owns a
// uniquely named database and removes it when destroyed.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

namespace dbcreate_test {

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
    bool ok() const { return exitCode == 0; }
};

// Column names in table order, per table name.
using Catalogue = std::map<QString, QStringList>;

class CliDatabase
{
public:
    virtual ~CliDatabase() = default;

    virtual CliResult loadScript(const QString& path) = 0;
    // Runs statements and stops at the first error; rows come back one per line,
    // fields separated by '|'.
    virtual CliResult run(const QString& sql) = 0;

    Catalogue catalogue();
    // The first field of every row of a query; empty when the query fails.
    QStringList column(const QString& sql);

protected:
    virtual QString catalogueQuery() const = 0;
};

class SqliteCliDatabase : public CliDatabase
{
public:
    SqliteCliDatabase();

    CliResult loadScript(const QString& path) override;
    CliResult run(const QString& sql) override;

protected:
    QString catalogueQuery() const override;

private:
    QTemporaryDir m_dir;
    QString m_file;
};

struct PostgresServer
{
    QString host;
    QString port;
    QString user;
    QString password;

    // The test cluster named by VTX_TEST_PG_HOST/PORT/USER/PASSWORD, if set.
    static std::optional<PostgresServer> fromEnvironment();
    static bool required();
};

class PostgresCliDatabase : public CliDatabase
{
public:
    explicit PostgresCliDatabase(const PostgresServer& server);
    ~PostgresCliDatabase() override;

    bool created() const { return m_created; }
    QString creationError() const { return m_creationError; }

    CliResult loadScript(const QString& path) override;
    CliResult run(const QString& sql) override;

protected:
    QString catalogueQuery() const override;

private:
    CliResult psql(const QString& database, const QStringList& args);

    PostgresServer m_server;
    QTemporaryDir m_dir;
    QString m_passFile;
    QString m_name;
    bool m_created = false;
    QString m_creationError;
};

enum class Engine { Sqlite, Postgres };

QString engineName(Engine engine);

// The repository's table script of an engine.
QString tableScript(Engine engine);

}  // namespace dbcreate_test

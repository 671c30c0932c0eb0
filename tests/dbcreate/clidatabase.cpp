/*
 * Runs table scripts and queries by starting sqlite3 or psql as child processes. Each engine class
 * builds its tool's command line and passes it to one runner, which waits for the end and returns
 * the exit code with both outputs. The shared readers split that output, so both tools must print
 * bare rows with '|' between fields. The SQLite database is a file in a temporary directory, while
 * the PostgreSQL one is created in the constructor and dropped in the destructor, so callers check
 * that creation succeeded before using it.
 */
#include "tests/dbcreate/clidatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

namespace dbcreate_test {

namespace {

CliResult runTool(const QString& program, const QStringList& args, const QString& inputFile = {},
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(program, args);
    CliResult result;
    // A tool that cannot be started leaves the exit code at its initial -1, so the result counts
    // as failed and the error text names the program.
    if (!process.waitForStarted()) {
        result.err = program + ": " + process.errorString();
        return result;
    }
    // Ends the input, so a tool that reads from it sees its end instead of waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // The exit code means nothing after a crash, so -1 stands in for it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QStringList lines(const QString& text)
{
    // Skipping empty parts removes the piece after the last newline, and also a row whose whole
    // text is empty.
    return text.split('\n', Qt::SkipEmptyParts);
}

}  // namespace

Catalogue CliDatabase::catalogue()
{
    Catalogue tables;
    const CliResult result = run(catalogueQuery());
    for (const QString& line : lines(result.out)) {
        const QStringList fields = line.split('|');
        // Only lines of exactly two fields count. Appending keeps the query's order, which is why
        // both catalogue queries sort by column position.
        if (fields.size() == 2)
            tables[fields[0]].append(fields[1]);
    }
    return tables;
}

QStringList CliDatabase::column(const QString& sql)
{
    const CliResult result = run(sql);
    if (!result.ok())
        return {};
    QStringList values;
    for (const QString& line : lines(result.out))
        values.append(line.section('|', 0, 0));
    return values;
}

// ---------------------------------------------------------------------------

SqliteCliDatabase::SqliteCliDatabase() : m_file(m_dir.filePath("planning.db")) {}

CliResult SqliteCliDatabase::loadScript(const QString& path)
{
    // The script arrives on standard input, and -bail stops it at the first error with a failing
    // exit code.
    return runTool("sqlite3", {"-bail", m_file}, path);
}

CliResult SqliteCliDatabase::run(const QString& sql)
{
    return runTool("sqlite3", {"-bail", "-batch", "-list", "-separator", "|", m_file, sql});
}

QString SqliteCliDatabase::catalogueQuery() const
{
    return "SELECT m.name, p.name FROM sqlite_schema m, pragma_table_info(m.name) p "
           "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid";
}

// ---------------------------------------------------------------------------

std::optional<PostgresServer> PostgresServer::fromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    PostgresServer server{env.value("VTX_TEST_PG_HOST"), env.value("VTX_TEST_PG_PORT"),
                          env.value("VTX_TEST_PG_USER"), env.value("VTX_TEST_PG_PASSWORD")};
    // The password may stay empty, as a server can accept the user without one; the other three
    // are needed to connect.
    if (server.host.isEmpty() || server.port.isEmpty() || server.user.isEmpty())
        return std::nullopt;
    return server;
}

bool PostgresServer::required()
{
    return QProcessEnvironment::systemEnvironment().value("VTX_REQUIRE_POSTGRES") == "1";
}

PostgresCliDatabase::PostgresCliDatabase(const PostgresServer& server)
    : m_server(server),
      m_passFile(m_dir.filePath("pgpass")),
      m_name(QString("vtx_dbcreate_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')))
{
    // The password reaches psql through a private password file, never its command line.
    QFile pass(m_passFile);
    // Access is narrowed to the owner before the password is written, and psql ignores a password
    // file that group or others can read. On failure m_created stays false, so the destructor
    // drops nothing.
    if (!pass.open(QIODevice::WriteOnly) || !pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        m_creationError = "cannot write " + m_passFile;
        return;
    }
    // Backslashes must be doubled before colons are escaped, or the backslash added for a colon
    // would be doubled too. For example, a\b:c becomes a\\b\:c.
    pass.write(QString("*:*:*:*:%1\n").arg(QString(m_server.password).replace("\\", "\\\\").replace(":", "\\:")).toUtf8());
    pass.close();

    // The new database does not exist yet, so the command connects to "postgres" instead.
    const CliResult result = psql("postgres", {"-c", "CREATE DATABASE " + m_name});
    m_created = result.ok();
    if (!m_created)
        m_creationError = result.err;
}

PostgresCliDatabase::~PostgresCliDatabase()
{
    // FORCE ends sessions still open on the database, which would otherwise block the drop.
    if (m_created)
        psql("postgres", {"-c", "DROP DATABASE " + m_name + " WITH (FORCE)"});
}

CliResult PostgresCliDatabase::psql(const QString& database, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSFILE", m_passFile);
    // PGPASSWORD would take precedence over the password file.
    env.remove("PGPASSWORD");
    // -X keeps a user's psqlrc from changing the output, and -A, -t and -F give the bare rows the
    // readers expect. Without ON_ERROR_STOP a script would run on past an error and still exit
    // with 0.
    const QStringList common{"-X", "-q", "-A", "-t", "-F", "|", "-v", "ON_ERROR_STOP=1",
                             "-h", m_server.host, "-p", m_server.port, "-U", m_server.user, "-d", database};
    return runTool("psql", common + args, {}, env);
}

CliResult PostgresCliDatabase::loadScript(const QString& path)
{
    return psql(m_name, {"-f", path});
}

CliResult PostgresCliDatabase::run(const QString& sql)
{
    return psql(m_name, {"-c", sql});
}

QString PostgresCliDatabase::catalogueQuery() const
{
    return "SELECT table_name, column_name FROM information_schema.columns "
           "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position";
}

// ---------------------------------------------------------------------------

QString engineName(Engine engine)
{
    return engine == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

QString tableScript(Engine engine)
{
    // Without the variable the path is relative, so the tests must then start in the source root.
    const QString root = QProcessEnvironment::systemEnvironment().value("VTX_SOURCE_DIR", ".");
    return root + (engine == Engine::Sqlite ? "/dbcreate/sql/sqlite.sql" : "/dbcreate/sql/postgresql.sql");
}

}  // namespace dbcreate_test

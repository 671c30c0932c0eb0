/*
 * Gives the benchmarks a PostgreSQL database of their own on the server named by the environment.
 * The first successful call of PostgresTarget::instance() creates it and runs the table script in
 * it; later calls return the same target. The target keeps only the database name: connect(),
 * connectLibpq() and execute() each open a new connection. libpq failures become exceptions that
 * carry its message.
 */
#include "bench/postgrestarget.h"

#include "platform/odbc/connectiontext.h"

#include <QCoreApplication>
#include <QFile>

#include <stdexcept>

namespace bench {

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

bool available()
{
    // Host and port alone decide. An empty user or password is left to libpq, which uses its
    // default for an empty parameter.
    return !env("VTX_TEST_PG_HOST").isEmpty() && !env("VTX_TEST_PG_PORT").isEmpty();
}

PGconn *connectTo(const QString &database)
{
    // Held in named locals because the arrays below store only pointers into them, which must stay
    // valid until the connect call returns.
    const QByteArray host = env("VTX_TEST_PG_HOST").toUtf8(), port = env("VTX_TEST_PG_PORT").toUtf8(),
                     user = env("VTX_TEST_PG_USER").toUtf8(), password = env("VTX_TEST_PG_PASSWORD").toUtf8(),
                     name = database.toUtf8();
    const char *keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char *values[] = {host.constData(),     port.constData(), user.constData(),
                            password.constData(), name.constData(), nullptr};
    PGconn *pg = PQconnectdbParams(keys, values, 0);
    if (PQstatus(pg) != CONNECTION_OK) {
        // Copied before PQfinish(), which frees the memory the message lies in.
        const std::string message = PQerrorMessage(pg);
        PQfinish(pg);
        throw std::runtime_error(message);
    }
    return pg;
}

void run(PGconn *pg, const QByteArray &sql)
{
    // With several statements PQexec() stops at the first that fails and returns the last result,
    // so checking this one result covers them all.
    PGresult *result = PQexec(pg, sql.constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(pg));
}

} // namespace

void beginCopyIn(PGconn *pg, const QString &copy)
{
    PGresult *start = PQexec(pg, copy.toUtf8().constData());
    const bool ok = PQresultStatus(start) == PGRES_COPY_IN;
    PQclear(start);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(pg));
}

void endCopyIn(PGconn *pg)
{
    // The null pointer ends the data without an error. Whether the server accepted the rows is
    // known only from the result fetched next.
    PQputCopyEnd(pg, nullptr);
    PGresult *end = PQgetResult(pg);
    const bool ok = PQresultStatus(end) == PGRES_COMMAND_OK;
    PQclear(end);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(pg));
}

PostgresTarget *PostgresTarget::instance()
{
    static PostgresTarget *target = available() ? new PostgresTarget : nullptr;
    return target;
}

PostgresTarget *PostgresTarget::forBenchmark(benchmark::State &state)
{
    PostgresTarget *target = instance();
    if (!target)
        state.SkipWithError("no PostgreSQL server (VTX_TEST_PG_HOST/PORT/USER/PASSWORD)");
    return target;
}

PostgresTarget::PostgresTarget() : m_database(QStringLiteral("vtx_bench_%1").arg(QCoreApplication::applicationPid()))
{
    // A database can only be created while connected to another one, so this goes through the
    // server's standard database. It is sent as a single statement because CREATE DATABASE cannot
    // run inside a transaction.
    PGconn *administrative = connectTo(QStringLiteral("postgres"));
    try {
        // The name is put into the text because an identifier cannot be a parameter. It needs no
        // quoting, being a fixed prefix and a number, such as vtx_bench_4711.
        run(administrative, QStringLiteral("CREATE DATABASE %1").arg(m_database).toUtf8());
    } catch (...) {
        PQfinish(administrative);
        throw;
    }
    PQfinish(administrative);
    QFile script(VTX_SOURCE_DIR "/dbcreate/sql/postgresql.sql");
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the table script");
    execute(QString::fromUtf8(script.readAll()));
}

QString PostgresTarget::connectionString() const
{
    // The password is quoted because a semicolon in it would otherwise end the value. All values
    // go into one arg() call, which replaces the markers in a single pass, so a "%1" inside a
    // value stays as it is.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;")
        .arg(env("VTX_TEST_PG_HOST"), env("VTX_TEST_PG_PORT"), m_database, login(), odbc::braceQuoted(password()));
}

odbc::Connection PostgresTarget::connect() const
{
    return odbc::Connection::openConnectionString(connectionString());
}

PGconn *PostgresTarget::connectLibpq() const
{
    return connectTo(m_database);
}

void PostgresTarget::execute(const QString &sql) const
{
    PGconn *pg = connectLibpq();
    try {
        run(pg, sql.toUtf8());
    } catch (...) {
        PQfinish(pg);
        throw;
    }
    PQfinish(pg);
}

QString PostgresTarget::dataSourceSection() const
{
    return QStringLiteral("Driver = PostgreSQL Unicode\nServername = %1\nPort = %2\nDatabase = %3\n")
        .arg(env("VTX_TEST_PG_HOST"), env("VTX_TEST_PG_PORT"), m_database);
}

QString PostgresTarget::login() const
{
    return env("VTX_TEST_PG_USER");
}

QString PostgresTarget::password() const
{
    return env("VTX_TEST_PG_PASSWORD");
}

} // namespace bench

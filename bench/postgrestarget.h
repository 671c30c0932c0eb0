// The PostgreSQL server of the environment for the benchmarks, with a database of their own that
// holds the planning tables. It is there when VTX_TEST_PG_HOST/PORT/USER/PASSWORD name a server
// (scripts/pg-cluster.sh start prints them); without them the PostgreSQL benchmarks are skipped.

#pragma once

#include "platform/odbc/connection.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QString>

namespace bench {

// A COPY ... FROM STDIN through libpq: beginCopyIn runs the COPY statement, the data follows with
// PQputCopyData, endCopyIn ends it. Both throw with the server's message.
void beginCopyIn(PGconn *pg, const QString &copy);
void endCopyIn(PGconn *pg);

class PostgresTarget
{
public:
    // The target, or nothing when the environment names no server.
    static PostgresTarget *instance();
    // The target, or nothing with the benchmark marked as skipped.
    static PostgresTarget *forBenchmark(benchmark::State &state);

    // The ODBC connection string of the database, and a connection through it.
    QString connectionString() const;
    odbc::Connection connect() const;
    // A libpq connection; the caller finishes it. Throws when it cannot connect.
    PGconn *connectLibpq() const;
    // Runs SQL through libpq (several statements allowed); throws with the server's message.
    void execute(const QString &sql) const;

    // What an odbc.ini section of a data source for the database holds besides its name.
    QString dataSourceSection() const;
    QString login() const;
    QString password() const;

private:
    PostgresTarget();

    QString m_database;
};

} // namespace bench

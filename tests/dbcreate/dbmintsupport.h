#pragma once

// What the tests of the database tool share: the PostgreSQL test cluster as its superuser sees
// it, unique names, and the data-source sections of an odbc.ini.

#include "platform/odbc/connection.h"
#include "tests/fixtures/db/testdatabase.h"

#include <QMap>
#include <QString>

#include <optional>

namespace dbmint_test {

using Cluster = vtxtest::PostgresCluster;
using vtxtest::QuotedIdentifier;

// Drops a database of the cluster when the scope ends.
class DropDatabaseAtEnd
{
public:
    DropDatabaseAtEnd(const Cluster &cluster, QString name) : m_cluster(cluster), m_name(std::move(name)) { }
    ~DropDatabaseAtEnd() { m_cluster.dropDatabase(m_name); }
    DropDatabaseAtEnd(const DropDatabaseAtEnd &) = delete;
    DropDatabaseAtEnd &operator=(const DropDatabaseAtEnd &) = delete;

private:
    const Cluster &m_cluster;
    QString m_name;
};

// Writes a new file with the content; false when it cannot.
bool WriteFile(const QString &path, const QByteArray &content);

// A name no other test or run uses, made of a stem and this process's id.
QString UniqueName(const QString &stem);

// The values of one section of an odbc.ini file; empty when the section is not there.
QMap<QString, QString> IniSection(const QString &iniPath, const QString &section);

// How many tables a table script makes: the names its CREATE TABLE statements give (a table the
// script makes anew from an earlier form counts once).
int TablesMadeBy(const QString &scriptPath);

// How many tables of the planning database a connection sees.
int CountTables(odbc::Connection &connection);

} // namespace dbmint_test

// Gets the test cluster into `var`, or skips the test (fails when the run demands PostgreSQL).
#define DBMINT_CLUSTER_OR_SKIP(var)                                                                                    \
    const auto var##Found = ::dbmint_test::Cluster::fromEnvironment();                                                 \
    if (!var##Found) {                                                                                                 \
        if (::vtxtest::postgresRequired())                                                                             \
            FAIL() << "no PostgreSQL test cluster (VTX_TEST_PG_HOST/PORT/USER/PASSWORD)";                              \
        GTEST_SKIP() << "no PostgreSQL test cluster (VTX_TEST_PG_HOST/PORT/USER/PASSWORD)";                            \
    }                                                                                                                  \
    const ::dbmint_test::Cluster &var = *var##Found

// A program of its own: the driver manager fixes the folder of the system odbc.ini at its first
// use, so ODBCSYSINI is set before any connection is opened.

#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace odbc;

// The odbc.ini section is read as the driver manager reads it: a data source of the system file
// opens like one of the user's, through the engine's API for the SQLite3 driver.
TEST(SystemDataSource, SectionOfTheSystemFileIsFound)
{
    QTemporaryDir system, user;
    const QString dsn = QStringLiteral("vtx_system_%1").arg(QCoreApplication::applicationPid());
    const QString database = system.filePath(QStringLiteral("system.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/etc/odbcinst.ini"), system.filePath(QStringLiteral("odbcinst.ini"))));
    QFile ini(system.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[%1]\nDriver = SQLite3\nDatabase = %2\n").arg(dsn, database).toUtf8());
    ini.close();
    qputenv("ODBCSYSINI", QFile::encodeName(system.path()));
    qputenv("ODBCINI", QFile::encodeName(user.filePath(QStringLiteral("odbc.ini"))));

    Connection connection = Connection::openDataSource(dsn, QString(), QString());
    EXPECT_EQ(connection.accessPath(), AccessPath::SqliteApi);
    connection.execute("CREATE TABLE t (a integer)");
    connection.execute("INSERT INTO t VALUES (42)");
    Recordset rs = connection.query("SELECT a FROM t");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(1).value, 42);
    EXPECT_TRUE(QFile::exists(database));
}

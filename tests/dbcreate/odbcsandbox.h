#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace dbmint_test {

// A private ODBC registry for one test program, so the machine's files stay untouched: a system
// folder (ODBCSYSINI) with a copy of the machine's odbcinst.ini and an empty odbc.ini, a user
// odbc.ini (ODBCINI), HOME and XDG_CONFIG_HOME, all in one temporary folder. Made on first use
// and set for this process too, before its first ODBC call.
class OdbcSandbox
{
public:
    static OdbcSandbox &instance();

    QString systemIni() const;
    QString userIni() const;
    QString home() const;
    // The settings hive (registry.ini) that Dbmint reads.
    QString registryFile() const;
    // For a child: this process's environment with the sandbox's variables.
    QProcessEnvironment environment() const;

    // The system file missing makes the system folder read-only for unixODBC's writer.
    void removeSystemIni();
    void restoreSystemIni();

private:
    OdbcSandbox();

    QTemporaryDir m_root;
};

// The text of a file, empty when it cannot be read.
QString ReadText(const QString &path);

} // namespace dbmint_test

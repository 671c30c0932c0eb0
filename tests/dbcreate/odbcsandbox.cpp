/*
 * Builds a temporary folder tree that stands in for the machine's ODBC configuration and points
 * this process's environment at it. The constructor asks odbcinst where the machine's driver list
 * is, copies that file into the tree, adds an empty system odbc.ini, and then exports the four
 * variables that environment() computes. Paths and variables derive from the same temporary
 * folder, so this process and its children agree on them. A step found to have failed throws
 * std::runtime_error.
 */
#include "tests/dbcreate/odbcsandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace dbmint_test {

namespace {

// Where unixODBC keeps the machine's driver list ("DRIVERS....: /etc/odbcinst.ini").
QString MachineDriverFile()
{
    QProcess odbcinst;
    odbcinst.start(QStringLiteral("odbcinst"), {QStringLiteral("-j")});
    odbcinst.waitForFinished(30000);
    const QString output = QString::fromLocal8Bit(odbcinst.readAllStandardOutput());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("DRIVERS\\.*:\\s*(\\S+)")).match(output);
    if (!match.hasMatch())
        throw std::runtime_error("odbcinst -j names no driver file");
    return match.captured(1);
}

void WriteEmptyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
}

} // namespace

OdbcSandbox &OdbcSandbox::instance()
{
    // The constructor runs on the first call; if it throws, the next call tries again.
    static OdbcSandbox sandbox;
    return sandbox;
}

OdbcSandbox::OdbcSandbox()
{
    const QString drivers = MachineDriverFile();
    QDir root(m_root.path());
    for (const char *folder : {"system", "home/.config"}) {
        if (!root.mkpath(QString::fromLatin1(folder)))
            throw std::runtime_error("cannot make the ODBC sandbox");
    }
    if (!QFile::copy(drivers, root.filePath(QStringLiteral("system/odbcinst.ini"))))
        throw std::runtime_error(("cannot copy " + drivers).toStdString());
    // The new tree has no system odbc.ini yet, so this call creates it.
    restoreSystemIni();
    const QProcessEnvironment variables = environment();
    for (const char *name : {"ODBCSYSINI", "ODBCINI", "HOME", "XDG_CONFIG_HOME"})
        qputenv(name, variables.value(QString::fromLatin1(name)).toLocal8Bit());
}

QString OdbcSandbox::systemIni() const
{
    return m_root.filePath(QStringLiteral("system/odbc.ini"));
}

QString OdbcSandbox::userIni() const
{
    return m_root.filePath(QStringLiteral("home/.odbc.ini"));
}

QString OdbcSandbox::home() const
{
    return m_root.filePath(QStringLiteral("home"));
}

QString OdbcSandbox::registryFile() const
{
    return m_root.filePath(QStringLiteral("home/.config/Velm/registry.ini"));
}

QProcessEnvironment OdbcSandbox::environment() const
{
    // Inserting replaces inherited values, so a machine-wide ODBCINI does not reach the child.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("ODBCSYSINI"), m_root.filePath(QStringLiteral("system")));
    variables.insert(QStringLiteral("ODBCINI"), userIni());
    variables.insert(QStringLiteral("HOME"), home());
    variables.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("home/.config")));
    return variables;
}

void OdbcSandbox::removeSystemIni()
{
    QFile::remove(systemIni());
}

void OdbcSandbox::restoreSystemIni()
{
    // A file that is there keeps the sections earlier tests registered in it.
    if (!QFile::exists(systemIni()))
        WriteEmptyFile(systemIni());
}

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace dbmint_test

#pragma once

// The world of a VTXServer21 under test: a config folder, HOME and runtime folder of its
// own, a planning database registered as the data source "vtxserver", an ERP store of
// company 100 that the directory file names for the bus component, the server's classes
// registered at a free loopback port, and the stand-in data-copy program. The test process
// shares the config folder, so that it can write the server's registry and reach its classes.

#include "erp/store.h"
#include "syncserver/logonsettings.h"

#include "tests/fixtures/app/processwaits.h"
#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/db/testdatabase.h"

#include "platform/remote/classregistry.h"
#include "platform/remote/keyfile.h"
#include "platform/secrets/passwordstore.h"
#include "platform/settings/registrykey.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vtxtest {

class ServerSandbox
{
public:
    static inline const QString kPassword = QStringLiteral("Pw;with=odd{chars}!");
    static inline const QString kBusComponent = QStringLiteral("cn=erp, o=velm");
    static inline const QString kDataSource = QStringLiteral("vtxserver");
    static inline const QString kUser = QStringLiteral("planner");
    static constexpr int kCompany = 100;

    // Call with ASSERT_NO_FATAL_FAILURE.
    void Create()
    {
        ASSERT_TRUE(m_root.isValid());
        for (const QString &dir : {Config(), LogDirectory(), StartDirectory(), Runtime()})
            ASSERT_TRUE(QDir().mkpath(dir));
        QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", Config().toUtf8());

        m_planning = TestDatabase::create(odbc::Engine::SQLite);
        m_planning->loadPlanningScript();
        QFile ini(OdbcIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n").arg(kDataSource, m_planning->name()).toUtf8());
        ini.close();

        const QString store = Path(QStringLiteral("erpstore.db"));
        {
            erp::Store erp(store);
            erp::Row parameters(erp::table::serviceParameters());
            parameters.set(QStringLiteral("comp"), kCompany);
            erp.insert(parameters);
        }
        QSettings directory(Config() + QStringLiteral("/Velm/directory.ini"), QSettings::IniFormat);
        directory.beginWriteArray(QStringLiteral("Components"));
        directory.setArrayIndex(0);
        directory.setValue(QStringLiteral("Name"), kBusComponent);
        directory.setValue(QStringLiteral("Store"), store);
        directory.endArray();
        directory.sync();

        const remote::Endpoint endpoint = *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(FreePort()));
        remote::ClassRegistry registry;
        for (const char *progId : {"VTXServer21.clsExternRequests", "VTXServer21.clsMessHandler"})
            registry.add({QString::fromLatin1(progId), endpoint, QString(), {}, QString()});
        remote::loadOrCreateKey(remote::defaultKeyFile()); // the key the boards share with the server
    }

    // The logon values of a logon through the window with both boxes ticked.
    void SaveAutomaticLogon(const QString &logDirectory) const
    {
        settings::RegistryKey logon(QString::fromLatin1(syncserver::kLogonKey));
        logon.writeInt(QStringLiteral("Local Database Platform"), 1);
        logon.writeString(QStringLiteral("DSN"), kDataSource);
        logon.writeString(QStringLiteral("Database"), QString());
        logon.writeString(QStringLiteral("UID"), kUser);
        logon.writeInt(QStringLiteral("Save Pass"), 1);
        logon.writeInt(QStringLiteral("Auto Start"), 1);
        logon.writeString(QStringLiteral("Bus Comp"), kBusComponent);
        logon.writeString(QStringLiteral("Log Directory"), logDirectory);
        secrets::PasswordStore(QString::fromLatin1(syncserver::kPasswordStoreName)).write(kPassword);
    }

    // A server without a display, the stand-in as its data-copy program.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
        environment.insert(QStringLiteral("ODBCINI"), OdbcIni());
        environment.insert(QStringLiteral("VTX_DATACOPY_PROGRAM"), StandInDataCopy());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    static QString Server() { return ProgramPath(QStringLiteral("VTXServer21")); }
    static QString StandInDataCopy()
    {
        return qEnvironmentVariable("VTX_BINARY_DIR") + QStringLiteral("/tests/syncserver/standin_vtxdbsync");
    }

    QString Path(const QString &name) const { return m_root.filePath(name); }
    QString Config() const { return Path(QStringLiteral("config")); }
    QString LogDirectory() const { return Path(QStringLiteral("logs")); }
    QString StartDirectory() const { return Path(QStringLiteral("start")); }
    QString Runtime() const { return Path(QStringLiteral("runtime")); }
    QString OdbcIni() const { return Path(QStringLiteral("odbc.ini")); }
    TestDatabase &Planning() { return *m_planning; }

private:
    QTemporaryDir m_root;
    std::unique_ptr<TestDatabase> m_planning;
};

} // namespace vtxtest

// The server as a process that cannot start: it says why on standard error and ends with a
// non-zero code, without an uncaught exception.

#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/app/testapplication.h"

#include "platform/remote/classregistry.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("VTXServer21");

class ServerStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vtxtest::EnsureApplication<QCoreApplication>("test_server_start");
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(velmFolder());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path());
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    QString velmFolder() const { return root.filePath(QStringLiteral("Velm")); }

    // The server's classes registered at a TCP port of this test's choice.
    void RegisterAt(quint16 port)
    {
        remote::ClassRegistry registry(velmFolder() + QStringLiteral("/classes.ini"));
        for (const char *progId : {"VTXServer21.clsExternRequests", "VTXServer21.clsMessHandler"})
            registry.add({QLatin1String(progId),
                          *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(port)),
                          QString(),
                          {},
                          QString()});
    }

    void ExpectRefusal(const vtxtest::ProgramRun &run, const QString &why)
    {
        ASSERT_TRUE(run.finished) << "the server kept running";
        EXPECT_FALSE(run.crashed) << run.standardError.toStdString();
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("VTXServer21 cannot start: ")))
            << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(why)) << run.standardError.toStdString();
        EXPECT_FALSE(run.standardError.contains(QStringLiteral("terminate"))) << run.standardError.toStdString();
    }

    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(ServerStart, AKeyFileOthersCanReadIsRefusedWithAMessage)
{
    QFile key(velmFolder() + QStringLiteral("/remote.key"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(QByteArray(64, 'a') + '\n');
    key.close();
    key.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ExpectRefusal(vtxtest::RunProgram(kServer, {}, environment), QStringLiteral("is not private to this user"));
}

TEST_F(ServerStart, APortTakenByAnotherProgramIsRefusedWithAMessage)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    RegisterAt(other.serverPort());
    ExpectRefusal(vtxtest::RunProgram(kServer, {}, environment),
                  QStringLiteral("Cannot listen at tcp:127.0.0.1:%1").arg(other.serverPort()));
}

TEST_F(ServerStart, WithoutADisplayAFailingAutomaticLogonEndsTheServer)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    RegisterAt(port);
    ExpectRefusal(vtxtest::RunProgram(kServer, {}, environment), QStringLiteral("no automatic logon is set up"));
}

} // namespace

/*
 * Lets a test binary start client programs and later find and end exactly those. RunClientTests
 * sets a fresh XDG_CONFIG_HOME first, so every child started afterwards inherits it; running then
 * searches /proc for processes with the same executable and that same entry, and killAll ends what
 * running finds. Calling running or killAll before the variable is set would look for the wrong
 * value.
 */
#include "clientprocesses.h"

#include "platform/remote/classregistry.h"
#include "platform/remote/keyfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace clientprocesses {

void registerClient(const QString &program, const QStringList &arguments)
{
    remote::ClassRegistry registry;
    for (const QString &progId : {QStringLiteral("Velm.Application"), QStringLiteral("Velm.Configuration")}) {
        remote::ClassEntry entry;
        entry.progId = progId;
        // The process id keeps test binaries running side by side apart: process 4242 uses
        // "local:vtx-links-erp-4242" for both ProgIDs.
        entry.endpoint =
            *remote::Endpoint::parse(QStringLiteral("local:vtx-links-erp-%1").arg(QCoreApplication::applicationPid()));
        entry.program = program;
        entry.arguments = arguments;
        registry.add(entry);
    }
}

QList<pid_t> running(const QString &program)
{
    const QByteArray ownConfig = "XDG_CONFIG_HOME=" + qgetenv("XDG_CONFIG_HOME");
    const QString target = QFileInfo(program).canonicalFilePath();
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        // The exe entry is a link to the program file, so both sides are resolved to canonical
        // paths before comparing.
        if (!isPid || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != target)
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(ownConfig))
            found.append(pid);
    }
    return found;
}

void killAll(const QString &program)
{
    for (const pid_t pid : running(program))
        ::kill(pid, SIGKILL);
}

int RunClientTests(int argc, char **argv, const QString &program, QTemporaryDir *&folder,
                   const std::function<bool()> &prepare, const char *whyNot)
{
    QTemporaryDir config;
    // Points to a local object, so the pointer is valid only until this function returns.
    folder = &config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    remote::loadOrCreateKey(remote::defaultKeyFile());
    if (!prepare()) {
        std::fprintf(stderr, "%s\n", whyNot);
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    // Must come before the return, which deletes the config folder the clients still use.
    killAll(program);
    return result;
}

} // namespace clientprocesses

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <sys/types.h>

// The ERP client programs that a session test starts through the class registry: they
// run with the test's private config folder, which tells them from every other process.
namespace clientprocesses {

// Registers "Velm.Application" and "Velm.Configuration" at one local endpoint of this
// test process, served by the program with the arguments; without a program nothing is
// started when the endpoint does not answer.
void registerClient(const QString &program, const QStringList &arguments = {});

// Running processes of the program that share this process's XDG_CONFIG_HOME.
QList<pid_t> running(const QString &program);
void killAll(const QString &program);

// The main of a test binary whose tests start the program: the run gets a config folder of
// its own (XDG_CONFIG_HOME; `folder` points to it while the tests run), the application
// object and the user's remote-object key as installing the programs leaves it. When
// `prepare` fails the run ends with 1 and `whyNot` on standard error; after the tests no
// process of the program is left running.
int RunClientTests(int argc, char **argv, const QString &program, QTemporaryDir *&folder,
                   const std::function<bool()> &prepare, const char *whyNot);

} // namespace clientprocesses

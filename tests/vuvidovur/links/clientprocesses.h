#pragma once

#include <QString>
#include <QStringList>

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

} // namespace clientprocesses

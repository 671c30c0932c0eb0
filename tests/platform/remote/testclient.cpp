// A client program for the remote-object tests.
//
//   vtx_remote_testclient --hold <count>   creates <count> "Vtx.Test.Echo" objects,
//                                           prints HELD and waits to be killed
//   vtx_remote_testclient --child          reads the hand-over from stdin, calls back
//                                           with its token and reports what it saw

#include "platform/remote/remote.h"
#include "platform/secrets/handover.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {

const QString kEchoClass = QStringLiteral("Vtx.Test.Echo");

// Searches the raw bytes of the file for the UTF-8 form of the secret. A file that cannot be
// opened counts as a mention, so child() then reports it as not clean.
bool fileMentions(const QString &path, const QString &secret)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // cannot prove it clean
    return file.readAll().contains(secret.toUtf8());
}

int hold(int count)
{
    // The loop below never ends, so the vector never leaves scope and its objects stay held until
    // the process is killed.
    std::vector<remote::Object> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(remote::Object::create(kEchoClass));
    std::printf("HELD\n");
    // Standard output is buffered when it is a pipe, and this function never returns, so without
    // the flush the reader might never see HELD.
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

int child()
{
    const auto handOver = secrets::readHandOver();
    // Exit code 3 tells a failed hand-over apart from main's 1 for a remote error and 2 for an
    // unknown command line.
    if (!handOver)
        return 3;
    remote::setProcessToken(handOver->token);
    remote::Object echo = remote::Object::create(kEchoClass);
    bool forbiddenDenied = false;
    try {
        echo.call(QStringLiteral("Echo"), {1});
    } catch (const remote::Error &error) {
        // The test host does not let the role "datacopy" call Echo. Success or another error
        // number leaves the flag false, and the report is still sent.
        forbiddenDenied = error.number() == remote::errors::AccessDenied;
    }
    const bool cmdlineClean = !fileMentions(QStringLiteral("/proc/self/cmdline"), handOver->password)
                              && !fileMentions(QStringLiteral("/proc/self/cmdline"), handOver->token);
    const bool environClean = !fileMentions(QStringLiteral("/proc/self/environ"), handOver->password)
                              && !fileMentions(QStringLiteral("/proc/self/environ"), handOver->token);
    // The argument order matters, because the host joins the values into one line in this order.
    echo.call(QStringLiteral("ChildReport"), {handOver->password, cmdlineClean, environClean, forbiddenDenied});
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    try {
        if (arguments.value(1) == QLatin1String("--hold"))
            return hold(arguments.value(2).toInt());
        if (arguments.value(1) == QLatin1String("--child"))
            return child();
    } catch (const remote::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 2;
}

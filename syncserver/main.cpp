#include "syncserver/serverapplication.h"

#include "platform/eventlog/eventlog.h"
#include "platform/remote/error.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    // Where no display can be reached the server runs without one, as on a machine of its
    // own, instead of failing to open a window system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VTXServer21"));
    QApplication::setApplicationVersion(QStringLiteral("2.1.0"));
    QApplication::setQuitOnLastWindowClosed(false);

    // What keeps the server from starting (its key file, its port, a headless logon that
    // fails) is said on standard error and in the system log, and ends it with a non-zero code.
    std::unique_ptr<syncserver::ServerApplication> server;
    try {
        server = std::make_unique<syncserver::ServerApplication>();
        server->Main();
    } catch (const remote::Error &error) {
        return eventlog::cannotStart(error.description());
    } catch (const std::exception &error) {
        return eventlog::cannotStart(QString::fromLocal8Bit(error.what()));
    }
    return app.exec();
}

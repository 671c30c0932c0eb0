#include "syncserver/serverapplication.h"

#include "platform/remote/error.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VTXServer21"));
    QApplication::setQuitOnLastWindowClosed(false);

    syncserver::ServerApplication server;
    try {
        server.Main();
    } catch (const remote::Error &error) {
        std::fprintf(stderr, "VTXServer21: %s\n", qPrintable(error.description()));
        return 1;
    }
    return app.exec();
}

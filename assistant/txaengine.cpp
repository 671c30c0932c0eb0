// TXAEngine: the planning-assistant engine. Serves "TXAEngine.Engine" over the remote-object
// layer: planning boards hand it their parameters, the wizard runs the schedule on them, and the
// placements go into the ERP store through its planning functions.
//
//   TXAEngine --erp-store FILE [--listen ENDPOINT] [--registry FILE] [--keyfile FILE]
//             [--idle-minutes N]
//
// Without --listen it listens at the endpoint the class registry names for the class. It prints
// READY on standard output once it listens, and ends after N minutes without a live object (10 by
// default; 0 never), so that a board's committed request outlives the board releasing its object
// while the wizard starts. When a board sends no database password (an engine on another
// computer) the engine uses its own, kept in the protected store "TXAEngine".

#include "assistant/engineobjects.h"

#include "platform/eventlog/eventlog.h"
#include "platform/remote/hostcommandline.h"
#include "platform/secrets/passwordstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kUsageError = 2;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TXAEngine"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The planning-assistant engine."));
    parser.addHelpOption();
    const QCommandLineOption storeOption(QStringLiteral("erp-store"), QStringLiteral("ERP store file."),
                                         QStringLiteral("file"));
    const QCommandLineOption idleOption(QStringLiteral("idle-minutes"),
                                        QStringLiteral("End after this many minutes without a client (0: never)."),
                                        QStringLiteral("minutes"), QStringLiteral("10"));
    parser.addOptions({storeOption, idleOption});
    const remote::HostCommandLine hostCommandLine(parser);
    parser.process(app);

    if (!parser.isSet(storeOption))
        return eventlog::cannotStart(QStringLiteral("no ERP store; give --erp-store"), kUsageError);

    assistant::EngineState state;
    state.settings.erpStore = parser.value(storeOption);
    state.settings.storedPassword = [](const QString &) {
        return secrets::PasswordStore(QStringLiteral("TXAEngine")).read().value_or(QString());
    };

    try {
        remote::Host host(hostCommandLine.hostOptions());
        host.registerClass(assistant::kEngineProgId,
                           [&state] { return std::make_shared<assistant::EngineObject>(state); });
        if (const QString refused = hostCommandLine.listen(host); !refused.isEmpty())
            return eventlog::cannotStart(refused, kUsageError);

        QTimer idle;
        idle.setSingleShot(true);
        const int idleMinutes = parser.value(idleOption).toInt();
        if (idleMinutes > 0) {
            idle.setInterval(std::chrono::minutes(idleMinutes));
            QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
            QObject::connect(&host, &remote::Host::liveObjectsChanged, &app, [&idle](const QString &, int count) {
                if (count == 0)
                    idle.start();
                else
                    idle.stop();
            });
            idle.start();
        }

        remote::announceReady();
        return app.exec();
    } catch (const remote::Error &error) {
        return eventlog::cannotStart(error.description());
    }
}

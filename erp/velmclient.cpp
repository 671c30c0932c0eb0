// VelmClient: the ERP client program. Serves the application object and the
// configuration object to the planning board over the remote-object layer, runs the 4GL
// functions against the ERP store and shows the ERP sessions as windows.
//
//   VelmClient [--config FILE.rzc] [--store FILE] [--listen ENDPOINT] [--registry FILE]
//              [--keyfile FILE] [--test-mode] [--session-delay MS] [--exit-when-unused]
//
// Without --listen it listens at the endpoints that the class registry names for its
// classes. It prints READY on standard output once it listens. A client that cannot start
// (store, key file, endpoint taken, configuration) says why on standard error and in the
// system log and ends with 1 (2 for a wrong command line).

#include "erp/automationobjects.h"
#include "erp/clientconfig.h"
#include "erp/functions.h"
#include "erp/sessionwindows.h"
#include "erp/store.h"

#include "platform/eventlog/eventlog.h"
#include "platform/remote/hostcommandline.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

namespace {

const QString kApplicationClass = QStringLiteral("Velm.Application");
const QString kConfigurationClass = QStringLiteral("Velm.Configuration");
constexpr int kUsageError = 2;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelmClient"));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The ERP client: application and configuration objects."));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Client configuration file."),
                                          QStringLiteral("file"));
    const QCommandLineOption storeOption(QStringLiteral("store"), QStringLiteral("ERP store file."),
                                         QStringLiteral("file"));
    const QCommandLineOption testOption(QStringLiteral("test-mode"), QStringLiteral("Close sessions at once."));
    const QCommandLineOption delayOption(QStringLiteral("session-delay"),
                                         QStringLiteral("In test mode, how long a session stays open."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption unusedOption(QStringLiteral("exit-when-unused"),
                                          QStringLiteral("End when the last client has released its objects."));
    parser.addOptions({configOption, storeOption, testOption, delayOption, unusedOption});
    const remote::HostCommandLine hostCommandLine(parser);
    parser.process(app);

    erp::ClientConfig config;
    if (parser.isSet(configOption)) {
        QString error;
        const auto loaded = erp::ClientConfig::load(parser.value(configOption), &error);
        if (!loaded)
            return eventlog::cannotStart(error);
        config = *loaded;
    }
    if (parser.isSet(storeOption))
        config.store = parser.value(storeOption);
    if (config.store.isEmpty())
        return eventlog::cannotStart(QStringLiteral("no store; give --store or --config"), kUsageError);

    try {
        erp::Store store(config.store);
        erp::WindowSessionHost sessions({parser.isSet(testOption), parser.value(delayOption).toInt()});
        erp::FunctionRunner runner(store, sessions);

        remote::Host host(hostCommandLine.hostOptions());
        host.registerClass(config.applicationProgId,
                           [&runner] { return std::make_shared<erp::ApplicationObject>(runner); });
        host.registerClass(kConfigurationClass, [&sessions] {
            return std::make_shared<erp::ConfigurationObject>(
                [&sessions](erp::ClientConfig &edited) { return sessions.editConfig(edited); });
        });
        if (config.applicationProgId.compare(kApplicationClass, Qt::CaseInsensitive) != 0)
            host.registerClass(kApplicationClass,
                               [&runner] { return std::make_shared<erp::ApplicationObject>(runner); });

        if (const QString refused = hostCommandLine.listen(host); !refused.isEmpty())
            return eventlog::cannotStart(refused, kUsageError);

        if (parser.isSet(unusedOption)) {
            QObject::connect(&host, &remote::Host::liveObjectsChanged, &app, [&host, &config] {
                if (host.liveObjects(config.applicationProgId) + host.liveObjects(kConfigurationClass) == 0)
                    QTimer::singleShot(2000, qApp, [&host, &config] {
                        if (host.liveObjects(config.applicationProgId) + host.liveObjects(kConfigurationClass) == 0)
                            qApp->quit();
                    });
            });
        }

        remote::announceReady();
        return app.exec();
    } catch (const remote::Error &error) {
        // The key file, or the endpoint taken by another program.
        return eventlog::cannotStart(error.description());
    } catch (const std::exception &error) {
        // The store.
        return eventlog::cannotStart(QString::fromLocal8Bit(error.what()));
    }
}

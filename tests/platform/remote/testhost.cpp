// A host program for the remote-object tests: serves "Vtx.Test.Echo" (and a
// sub-object kind) at the endpoints named on its command line, or at its registered
// endpoint, and prints READY once it listens.
//
//   vtx_remote_testhost [--listen <endpoint>]... [--registered] [--modal]
//                       [--handshake-ms <ms>] [--max-waiting <connections>]
//                       [--max-waiting-per-peer <connections>]
//
// While a call of Wait or HoldUntilQueued runs, every request that arrives is reported on
// standard output as "QUEUED <requests waiting>".

#include "platform/remote/remote.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

const QString kEchoClass = QStringLiteral("Vtx.Test.Echo");

// State shared by main and the Echo methods. The class factory makes a new Echo each time, so
// whatever must outlast a single object is kept here.
struct HostState
{
    remote::Host *host = nullptr;
    // Set only while the dialog's exec() runs in main, and null otherwise.
    QDialog *dialog = nullptr;
    QStringList log;
    QString lastReport;
    // Wait and HoldUntilQueued raise this around their nested event loops. At zero main prints no
    // QUEUED lines, and Record writes it as the last figure of its entry.
    int inProgress = 0;
};

HostState state;

class Part : public remote::DispatchObject
{
public:
    explicit Part(QString name)
    {
        addProperty(QStringLiteral("Name"), [name] { return remote::Variant(name); });
    }
};

class Echo : public remote::DispatchObject
{
public:
    Echo()
    {
        addMethod(QStringLiteral("Echo"), [](remote::Args &args) { return args.value(0); });
        // Returns the kind of each argument as a number, in argument order, so a caller can see
        // which types arrived.
        addMethod(QStringLiteral("Kinds"), [](remote::Args &args) {
            QList<qint32> kinds;
            for (const remote::Variant &arg : args)
                kinds.append(qint32(arg.kind()));
            return remote::Variant(kinds);
        });
        // Works through the argument list itself. The return value is just true, so a caller has
        // to look at its own arguments to see the exchange.
        addMethod(QStringLiteral("Swap"), [](remote::Args &args) {
            expectArgs(args, 2);
            std::swap(args[0], args[1]);
            return remote::Variant(true);
        });
        // Changes the array argument and returns the sum of the doubled items: {1, 2, 3} leaves
        // {2, 4, 6} in args[0] and returns 12.
        addMethod(QStringLiteral("DoubleAll"), [](remote::Args &args) {
            expectArgs(args, 1);
            QList<qint32> items = args[0].toLongArray();
            qint32 sum = 0;
            for (qint32 &item : items) {
                item *= 2;
                sum += item;
            }
            args[0] = items;
            return remote::Variant(sum);
        });
        // Adds on the day count of the date, so a count of 100 plus 3 gives the date with count
        // 103.
        addMethod(QStringLiteral("AddDays"), [](remote::Args &args) {
            expectArgs(args, 2);
            return remote::Variant(core::OleDateTime(args[0].toDateTime().days() + args[1].toLong()));
        });
        // The return type must be spelled out: the body only throws, so the lambda would otherwise
        // be deduced to return void. The first argument becomes the error number and the second
        // its text.
        addMethod(QStringLiteral("Fail"), [](remote::Args &args) -> remote::Variant {
            expectArgs(args, 2);
            throw remote::Error(args[0].toLong(), kEchoClass, args[1].toString());
        });
        addMethod(QStringLiteral("Wait"), [](remote::Args &args) {
            // Runs an event loop of its own, as a served method that shows a window would.
            expectArgs(args, 1);
            // Raised before the loop starts, so that main's callQueued handler reports requests
            // that arrive while it runs.
            ++state.inProgress;
            QEventLoop loop;
            QTimer::singleShot(args[0].toLong(), &loop, &QEventLoop::quit);
            loop.exec();
            --state.inProgress;
            return remote::Variant();
        });
        addMethod(QStringLiteral("HoldUntilQueued"), [](remote::Args &args) {
            // Like Wait, but until `count` requests wait behind this call (at most 30 s); says
            // "HOLDING" on standard output when it starts. True when the requests came.
            expectArgs(args, 1);
            const int count = args[0].toLong();
            ++state.inProgress;
            bool reached = false;
            QEventLoop loop;
            // The loop is the context object, so the connection ends with it and the captured
            // locals are not used after the call. With count 2, a signal of 1 keeps waiting and a
            // signal of 2 quits the loop.
            QObject::connect(state.host, &remote::Host::callQueued, &loop, [&](int waiting) {
                reached = waiting >= count;
                if (reached)
                    loop.quit();
            });
            // Ends the wait if too few requests come; reached is then still false and becomes the
            // answer.
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            // Printed after the connection is made, so a test that sends its requests on reading
            // this line has them counted.
            std::printf("HOLDING\n");
            std::fflush(stdout);
            loop.exec();
            --state.inProgress;
            return remote::Variant(reached);
        });
        addMethod(QStringLiteral("Record"), [](remote::Args &args) {
            expectArgs(args, 1);
            const bool onUiThread = QThread::currentThread() == qApp->thread();
            const bool modal = QApplication::activeModalWidget() != nullptr;
            // An entry is the text, a colon, then the UI-thread flag, the modal flag and the
            // number of waits in progress. "a:110" means that "a" was recorded on the UI thread,
            // under a modal window, with no wait running.
            state.log.append(QStringLiteral("%1:%2%3%4")
                                 .arg(args[0].toString())
                                 .arg(onUiThread ? 1 : 0)
                                 .arg(modal ? 1 : 0)
                                 .arg(state.inProgress));
            return remote::Variant(qint32(state.log.size()));
        });
        // 0xd800 is a high surrogate without its partner, so the returned string is not valid
        // UTF-16.
        addMethod(QStringLiteral("LoneSurrogate"),
                  [](remote::Args &) { return remote::Variant(QString(QChar(0xd800))); });
        addMethod(QStringLiteral("Log"),
                  [](remote::Args &) { return remote::Variant(state.log.join(QLatin1Char(','))); });
        // Accepting the dialog ends its exec() in main, which then clears the pointer and logs
        // "dialog closed". Without an open dialog the call does nothing.
        addMethod(QStringLiteral("CloseDialog"), [](remote::Args &) {
            if (state.dialog)
                state.dialog->accept();
            return remote::Variant();
        });
        addMethod(QStringLiteral("LiveCount"), [](remote::Args &args) {
            expectArgs(args, 1);
            return remote::Variant(qint32(state.host->liveObjects(args[0].toString())));
        });
        addMethod(QStringLiteral("Role"), [](remote::Args &) { return remote::Variant(state.host->currentRole()); });
        // The first three arguments are fixed and the rest go to the program: of five, the last
        // two become its arguments. What the child saw arrives later through ChildReport and is
        // read with LastReport.
        addMethod(QStringLiteral("LaunchChild"), [](remote::Args &args) {
            // program, password, role, arguments...
            remote::ChildLaunch launch;
            launch.program = args.value(0).toString();
            launch.password = args.value(1).toString();
            launch.role = args.value(2).toString();
            for (qsizetype i = 3; i < args.size(); ++i)
                launch.arguments.append(args[i].toString());
            state.host->launchChild(launch);
            return remote::Variant();
        });
        addMethod(QStringLiteral("ChildReport"), [](remote::Args &args) {
            QStringList parts;
            for (const remote::Variant &arg : args)
                parts.append(arg.toString());
            // The role is read while the child's call is being served, and each report replaces
            // the one before. A report from the role "datacopy" whose first value is "pw" begins
            // "datacopy|pw|".
            state.lastReport = state.host->currentRole() + QLatin1Char('|') + parts.join(QLatin1Char('|'));
            return remote::Variant();
        });
        addMethod(QStringLiteral("LastReport"), [](remote::Args &) { return remote::Variant(state.lastReport); });
        addMethod(QStringLiteral("Part"), [](remote::Args &args) {
            // The conversion to an ObjectRef pointer puts the new Part into the Variant as an
            // object reference, the form that PartName takes back out.
            return remote::Variant(
                std::shared_ptr<remote::ObjectRef>(std::make_shared<Part>(args.value(0).toString())));
        });
        addMethod(QStringLiteral("PartName"), [](remote::Args &args) {
            expectArgs(args, 1);
            // The cast gives null for a reference that is not a ServedObject, and the answer is
            // then an empty Variant instead of an error.
            auto part = std::dynamic_pointer_cast<remote::ServedObject>(args[0].toObjectRef());
            remote::Args none;
            return part ? part->invoke(QStringLiteral("Name"), CallKind::Method, none) : remote::Variant();
        });
        addMethod(QStringLiteral("Quit"), [](remote::Args &) {
            // The quit is left to the event loop, so this method returns first instead of ending
            // the application in the middle of its own call.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return remote::Variant();
        });
        // The value belongs to one Echo object, unlike the log and the last report, which all of
        // them share.
        addProperty(
            QStringLiteral("Value"), [this] { return m_value; },
            [this](const remote::Variant &value) { m_value = value; });
    }

private:
    remote::Variant m_value;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // a host runs until told to quit
    const QStringList arguments = app.arguments();
    try {
        remote::Host::Options options;
        const qsizetype handshake = arguments.indexOf(QStringLiteral("--handshake-ms"));
        // indexOf gives -1 for an absent option, and index 0 is the program name, so only a
        // positive index counts. An option with nothing after it reads as 0.
        if (handshake > 0)
            options.handshakeTimeout = std::chrono::milliseconds(arguments.value(handshake + 1).toInt());
        const qsizetype waiting = arguments.indexOf(QStringLiteral("--max-waiting"));
        if (waiting > 0)
            options.maxUnauthenticatedConnections = arguments.value(waiting + 1).toInt();
        const qsizetype waitingPerPeer = arguments.indexOf(QStringLiteral("--max-waiting-per-peer"));
        if (waitingPerPeer > 0)
            options.maxUnauthenticatedPerPeer = arguments.value(waitingPerPeer + 1).toInt();
        remote::Host host(options);
        // Set before the class is registered and any endpoint listens, because the Echo methods
        // use the pointer without checking it.
        state.host = &host;
        host.registerClass(kEchoClass, [] { return std::make_shared<Echo>(); });
        // Callers with the role "datacopy" are limited to these two methods. The test client's
        // --child mode relies on this: it expects Echo to be denied and then sends ChildReport.
        host.restrictTo(QStringLiteral("datacopy"),
                        {{kEchoClass, QStringLiteral("ChildReport")}, {kEchoClass, QStringLiteral("Record")}});
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            if (arguments[i] == QLatin1String("--listen") && i + 1 < arguments.size()) {
                // Stepping i here keeps the endpoint from being read as an option. The option may
                // be repeated, and a malformed endpoint ends the program with code 2.
                const auto endpoint = remote::Endpoint::parse(arguments[++i]);
                if (!endpoint)
                    return 2;
                host.listen(*endpoint);
            } else if (arguments[i] == QLatin1String("--registered")) {
                host.listenRegistered();
            }
        }
        // While a call is served, each arrival is reported as "QUEUED <requests waiting>".
        QObject::connect(&host, &remote::Host::callQueued, [](int waiting) {
            if (state.inProgress == 0)
                return;
            std::printf("QUEUED %d\n", waiting);
            std::fflush(stdout);
        });
        // Comes after the listen calls, so a test may connect as soon as it reads the line, using
        // the port given in it.
        std::printf("READY %u\n", unsigned(host.tcpPort()));
        std::fflush(stdout);
        if (arguments.contains(QStringLiteral("--modal"))) {
            // The zero timer opens the dialog once app.exec() runs. The dialog's exec() is a
            // nested loop, and the pointer is cleared before the dialog goes out of scope.
            QTimer::singleShot(0, &app, [] {
                QDialog dialog;
                dialog.setModal(true);
                state.dialog = &dialog;
                dialog.exec();
                state.dialog = nullptr;
                state.log.append(QStringLiteral("dialog closed"));
            });
        }
        return app.exec();
    } catch (const remote::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

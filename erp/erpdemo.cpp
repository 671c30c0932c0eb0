// erpdemo: fills a fresh ERP store with demo data.
//   erpdemo --store FILE [--seed N] [--orders N] [--today YYYY-MM-DD] [--replace]

#include "erp/demodata.h"
#include "erp/store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

// Exits with 2 for unusable arguments, with 1 when the store already exists without --replace or
// when filling it throws, and with 0 on success.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("erpdemo"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills a fresh ERP store with demo data."));
    parser.addHelpOption();
    const QCommandLineOption storeOption(QStringLiteral("store"), QStringLiteral("The store file."),
                                         QStringLiteral("file"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the data."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption ordersOption(QStringLiteral("orders"), QStringLiteral("Number of service orders."),
                                          QStringLiteral("n"), QStringLiteral("500"));
    const QCommandLineOption todayOption(QStringLiteral("today"), QStringLiteral("The day the plans are made around."),
                                         QStringLiteral("yyyy-mm-dd"));
    const QCommandLineOption replaceOption(QStringLiteral("replace"),
                                           QStringLiteral("Replace an existing store file."));
    parser.addOptions({storeOption, seedOption, ordersOption, todayOption, replaceOption});
    // Handles --help and unknown options itself by ending the program, so the code below sees only
    // options that parsed.
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    bool seedOk = false, ordersOk = false;
    const quint64 seed = parser.value(seedOption).toULongLong(&seedOk);
    const int orders = parser.value(ordersOption).toInt(&ordersOk);
    // Text that is not a real ISO date, such as 2023-02-30, gives an invalid QDate, which the
    // check below turns away.
    const QDate today =
        parser.isSet(todayOption) ? QDate::fromString(parser.value(todayOption), Qt::ISODate) : QDate::currentDate();
    const QString path = parser.value(storeOption);
    // The arguments are checked before the existing store is touched, so a mistyped number cannot
    // cost the user the old file.
    if (path.isEmpty() || !seedOk || !ordersOk || orders < 1 || !today.isValid()) {
        err << "erpdemo: --store FILE is required; --seed and --orders take positive numbers, --today a date\n";
        return 2;
    }
    if (QFile::exists(path)) {
        if (!parser.isSet(replaceOption)) {
            err << "erpdemo: " << path << " exists; use --replace to make it anew\n";
            return 1;
        }
        // SQLite keeps its write-ahead log and shared memory in files beside the database. They go
        // together with it, since a log left behind does not belong to the new store. Removing one
        // that does not exist just returns false.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
    }

    try {
        QElapsedTimer clock;
        clock.start();
        erp::Store store(path);
        const qint64 rows = erp::loadDemoData(store, seed, erp::DemoSizes::forOrders(orders), today);
        // The time covers opening the store as well as loading the rows, because the clock starts
        // before both.
        out << "erpdemo: " << rows << " rows for company " << erp::kDemoCompany << " written to " << path << " in "
            << clock.elapsed() << " ms\n";
    } catch (const std::exception &e) {
        err << "erpdemo: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

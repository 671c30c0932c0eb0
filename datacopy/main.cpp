// VTXDbSync: copies one ERP table, or one calendar, into the planning database and
// reports to the server that started it. Its one argument is the argument text; the
// database password and the run's token come through standard input.

#include "datacopy/copyarguments.h"
#include "datacopy/copyengine.h"
#include "datacopy/copyhelpers.h"
#include "datacopy/password.h"
#include "datacopy/runlogs.h"
#include "datacopy/serverreports.h"
#include "erp/businessobjects.h"
#include "erp/directoryservice.h"
#include "platform/remote/client.h"
#include "platform/secrets/handover.h"

#include <QCoreApplication>

namespace {

using namespace datacopy;

int Fail(const QStringList &fields, int number, const QString &description)
{
    WriteFailureLog(fields.value(4), number, description);
    return 1;
}

// A run whose argument text does not hold: it still tells the server that started it,
// when the text names a task and a table, that the copy failed.
void ReportBadArguments(const QStringList &fields, const QString &description)
{
    if (fields.size() != 9)
        return;
    bool tableOk = false;
    bool taskOk = false;
    CopyArguments known;
    known.tableId = fields[2].trimmed().toInt(&tableOk);
    known.taskId = fields[6].trimmed().toInt(&taskOk);
    known.logDirectory = fields[4].trimmed();
    if (!tableOk || TableCodeFromId(known.tableId).isEmpty())
        return;
    known.reporting = taskOk && known.taskId >= 0;
    DataCopyHandler(known).ReportStartFailure(description);
}

} // namespace

int main(int argc, char *argv[])
{
    CacheLocalZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VTXDbSync"));
    const QString text = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QStringList fields = SplitArgumentText(text);
    const bool standalone = fields.size() == 10;

    QString password;
    if (standalone) {
        const std::optional<QString> given = StandalonePassword();
        if (!given)
            return Fail(fields, 1,
                        QStringLiteral("No database password: none saved for VTXDbSync and no terminal to ask"));
        password = *given;
    } else {
        const std::optional<secrets::HandOver> handOver = secrets::readHandOver();
        if (!handOver)
            return Fail(fields, 1,
                        QStringLiteral("No database password was handed over; a run by hand needs ten fields"));
        password = handOver->password;
        remote::setProcessToken(handOver->token);
    }

    CopyArguments arguments;
    try {
        arguments = ParseCopyArguments(fields);
    } catch (const RunError &error) {
        ReportBadArguments(fields, error.description());
        return Fail(fields, error.number(), error.description());
    }

    DataCopyHandler handler(arguments);
    try {
        handler.ConnectToServer();
    } catch (const remote::Error &error) {
        return Fail(fields, error.number(), error.description());
    }

    const QString directory = erp::DirectoryServiceProvider::DefaultFile();
    const erp::ComponentFactory components(directory);
    DataCopyEngine engine(handler, components, directory);
    try {
        engine.StartDataCopy(arguments, password);
    } catch (const RunError &error) {
        handler.ReportStartFailure(error.description());
        return Fail(fields, error.number(), error.description());
    } catch (const std::exception &error) {
        const QString description = QString::fromStdString(error.what());
        handler.ReportStartFailure(description);
        return Fail(fields, 1, description);
    }
    return handler.copyFailed() ? 2 : 0;
}

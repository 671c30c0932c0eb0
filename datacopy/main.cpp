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
#include "platform/eventlog/eventlog.h"
#include "platform/remote/client.h"
#include "platform/secrets/handover.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

using namespace datacopy;

// Records why the run ends without a copy: in the failure log of the log folder and on
// standard error; in the system log when the failure log cannot be written.
int Fail(const QStringList &fields, int number, const QString &description)
{
    const QString record = QStringLiteral("Data Copy Failed: %1: %2").arg(number).arg(description);
    std::fprintf(stderr, "VTXDbSync: %s\n", qPrintable(eventlog::loggable(record)));
    if (!WriteFailureLog(fields.value(4), number, description))
        eventlog::write(eventlog::Severity::Error, record);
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

    // The arguments are checked before the password is read: a wrong argument text is reported
    // as such, whatever the hand-over holds.
    CopyArguments arguments;
    try {
        arguments = ParseCopyArguments(fields);
    } catch (const RunError &error) {
        // A run the server started reports the failure into its task, with the token handed over.
        if (fields.size() == 9)
            if (const std::optional<secrets::HandOver> handOver = secrets::readHandOver())
                remote::setProcessToken(handOver->token);
        ReportBadArguments(fields, error.description());
        return Fail(fields, error.number(), error.description());
    }

    QString password;
    if (arguments.standalone) {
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

    DataCopyHandler handler(arguments);
    try {
        handler.ConnectToServer();
    } catch (const remote::Error &error) {
        return Fail(fields, error.number(), error.description());
    }
    // Without its log folder a run could not leave the table log its reports point to.
    if (!QFileInfo(arguments.logDirectory).isDir()) {
        const QString description = QStringLiteral("The log folder '%1' does not exist").arg(arguments.logDirectory);
        handler.ReportStartFailure(description);
        return Fail(fields, 1, description);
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
    for (const QString &note : engine.notes())
        std::fprintf(stderr, "VTXDbSync: %s\n", qPrintable(eventlog::loggable(note)));
    return handler.copyFailed() ? 2 : 0;
}

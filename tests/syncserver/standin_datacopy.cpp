// A stand-in for the data-copy program, started by the server under test. It takes
// the password and its token from standard input, records what the test checks
// (its command line, environment and a digest of the password), reports "Started",
// waits for the test's word and then reports "Completed" or ends without a report.

#include "platform/core/oledatetime.h"
#include "platform/remote/client.h"
#include "platform/secrets/handover.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for the test to say how the run ends: "complete" or "die".
QByteArray AwaitWord(const QString &path)
{
    for (int i = 0; i < 600; ++i) {
        if (QFile::exists(path))
            return ReadFile(path).trimmed();
        QThread::msleep(50);
    }
    return QByteArrayLiteral("die");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<secrets::HandOver> handOver = secrets::readHandOver();
    if (!handOver || argc != 2)
        return 2;
    remote::setProcessToken(handOver->token);

    const QStringList fields = QString::fromLocal8Bit(argv[1]).split(QStringLiteral("{}"));
    if (fields.size() != 9)
        return 2;
    const qint32 tableId = fields[2].toInt();
    const qint32 taskId = fields[6].toInt();
    const QString stem = QDir(fields[4]).filePath(QStringLiteral("run-%1-%2").arg(taskId).arg(tableId));

    WriteFile(stem + QStringLiteral(".args"), argv[1]);
    WriteFile(stem + QStringLiteral(".cmdline"), ReadFile(QStringLiteral("/proc/self/cmdline")));
    WriteFile(stem + QStringLiteral(".environ"), ReadFile(QStringLiteral("/proc/self/environ")));
    WriteFile(stem + QStringLiteral(".password"),
              QCryptographicHash::hash(handOver->password.toUtf8(), QCryptographicHash::Sha256).toHex());
    WriteFile(stem + QStringLiteral(".cwd"), QDir::currentPath().toUtf8());

    try {
        remote::Object handler = remote::Object::create(QStringLiteral("VTXServer21.clsMessHandler"));
        remote::Object requests = remote::Object::create(QStringLiteral("VTXServer21.clsExternRequests"));
        const core::OleDateTime now = core::OleDateTime::currentLocal();
        handler.call(QStringLiteral("writeToMessageBox"), {now, QStringLiteral("Service Orders (tssoc200) : Started")});
        handler.call(QStringLiteral("UpdateSyncStatus"), {tableId, qint16(1)});
        remote::Args report{taskId, tableId, qint32(2), QString()};
        requests.call(QStringLiteral("UpdateStatusByTable"), report);

        // What a run may not do: ask for copies, or report into another task.
        QByteArray limits;
        try {
            remote::Args copy{qint32(12), qint32(2), QString()};
            requests.call(QStringLiteral("CopyTable"), copy);
            limits += "copy-allowed\n";
        } catch (const remote::Error &) {
            limits += "copy-denied\n";
        }
        remote::Args foreign{taskId + 1000, tableId, qint32(4), QString()};
        limits += requests.call(QStringLiteral("UpdateStatusByTable"), foreign).toBool() ? "foreign-allowed\n"
                                                                                         : "foreign-denied\n";
        WriteFile(stem + QStringLiteral(".limits"), limits);
        WriteFile(stem + QStringLiteral(".started"), QByteArray());

        if (AwaitWord(stem + QStringLiteral(".word")) != "complete")
            return 3;
        handler.call(QStringLiteral("writeToMessageBox"),
                     {now, QStringLiteral("Service Orders (tssoc200) : Completed - 0 inserted, 0 updated, 0 deleted")});
        handler.call(QStringLiteral("UpdateSyncStatus"), {tableId, qint16(2)});
        remote::Args done{taskId, tableId, qint32(4), QString()};
        requests.call(QStringLiteral("UpdateStatusByTable"), done);
    } catch (const remote::Error &error) {
        WriteFile(stem + QStringLiteral(".error"), error.description().toUtf8());
        return 4;
    }
    return 0;
}

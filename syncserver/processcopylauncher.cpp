/*
 * Runs data copies as child processes and keeps the task registry in step with how they end.
 * Launch starts the process, then issues its token, counts the run and writes the password and
 * token to it. The process's finished signal leads to OnRunEnded, which takes the token back,
 * lowers the counts, settles what the run left unreported and emits runEnded. That signal arrives
 * through the event loop, so the bookkeeping of a run goes on long after Launch has returned.
 */
#include "syncserver/processcopylauncher.h"

#include "platform/dbschema/copytables.h"
#include "platform/secrets/handover.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace syncserver {

namespace {

const QString kProgramName = QStringLiteral("VTXDbSync");

} // namespace

ProcessCopyLauncher::ProcessCopyLauncher(const LogonState &logon, RunTokenIssuer &tokens, TaskRegistry &tasks,
                                         QObject *parent)
    : QObject(parent)
    , m_logon(logon)
    , m_tokens(tokens)
    , m_tasks(tasks)
{
}

ProcessCopyLauncher::~ProcessCopyLauncher()
{
    // Deleting a QProcess that still runs kills it and waits for its end, which can emit finished.
    // The disconnect comes first so that OnRunEnded is not entered on a launcher being destroyed.
    for (QProcess *process : findChildren<QProcess *>()) {
        process->disconnect(this);
        delete process;
    }
}

QString ProcessCopyLauncher::DataCopyProgram()
{
    const QString configured = qEnvironmentVariable("VTX_DATACOPY_PROGRAM");
    if (!configured.isEmpty())
        return configured;
    const QString besideServer = QDir(QCoreApplication::applicationDirPath()).filePath(kProgramName);
    if (QFileInfo(besideServer).isExecutable())
        return besideServer;
    return QStandardPaths::findExecutable(kProgramName);
}

void ProcessCopyLauncher::Launch(const CopyRequest &request)
{
    const QString program = DataCopyProgram();
    if (program.isEmpty())
        throw LaunchFailed("The data-copy program VTXDbSync was not found");

    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments({request.argumentText});
    process->setWorkingDirectory(m_logon.startDirectory);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    // Blocks until the process runs or has failed to start. No token is issued and nothing is
    // counted yet, so a failure has only the process object to undo.
    if (!process->waitForStarted()) {
        const QString reason = process->errorString();
        delete process;
        throw LaunchFailed(
            QStringLiteral("The data-copy program %1 could not be started: %2").arg(program, reason).toStdString());
    }

    const QString token = m_tokens.IssueRunToken(request);
    ++m_running;
    ++m_runsPerTaskTable[{request.taskId, request.tableId}];
    // Connected before the hand-over below, so a run killed there still passes through OnRunEnded
    // and leaves the counts. The request and token are captured by copy because the caller's
    // request may be gone by then.
    connect(process, &QProcess::finished, this, [this, process, request, token](int, QProcess::ExitStatus status) {
        process->deleteLater();
        OnRunEnded(request, token, status == QProcess::CrashExit);
    });
    if (!secrets::writeHandOver(*process, {m_logon.password, token}))
        process->kill(); // the run could not be given its password; it ends as failed
}

void ProcessCopyLauncher::OnRunEnded(const CopyRequest &request, const QString &token, bool crashed)
{
    m_tokens.RevokeRunToken(token);
    --m_running;
    const auto key = std::make_pair(request.taskId, request.tableId);
    // With two runs for the same task and table the count is 2: the first end lowers it to 1 and
    // settles nothing, the second reaches 0, drops the entry and settles.
    if (--m_runsPerTaskTable[key] == 0) {
        m_runsPerTaskTable.erase(key);
        // A run marks its table in use before it reports Started and frees it before any
        // later report; one that was killed in between died holding the mark.
        if (crashed && m_tasks.StatusOf(request.taskId, request.tableId) == Started)
            ReleaseMarkOfDeadRun(request);
        m_tasks.SettleUnreported(request.taskId, request.tableId, failed);
    }
    emit runEnded();
}

void ProcessCopyLauncher::ReleaseMarkOfDeadRun(const CopyRequest &request)
{
    const QString code = dbschema::TableCodeFromId(request.tableId);
    QString text = QStringLiteral("Data copy for table ") + code
                   + QStringLiteral(" ended without reporting; its in-use mark was released.");
    // A failed release only changes the alert's wording. Let out of here, the exception would keep
    // OnRunEnded from settling the task and emitting runEnded.
    try {
        if (m_releaseMark)
            m_releaseMark(code);
    } catch (const std::exception &error) {
        text = QStringLiteral("Data copy for table ") + code
               + QStringLiteral(" ended without reporting; its in-use mark could not be released: ")
               + QString::fromStdString(error.what());
    }
    if (m_alert)
        m_alert(text);
}

} // namespace syncserver

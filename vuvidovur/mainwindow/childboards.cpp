/*
 * Starts further processes of one program and later closes them through the channel on which they
 * got their password. Open adds a child to m_children only once it has started and, where there is
 * a password, received it. CloseAll and RunningProcessIds walk that list and check each state,
 * because a child that ended by itself stays in it until the next successful Open or CloseAll.
 */
#include "vuvidovur/mainwindow/childboards.h"

#include "platform/secrets/handover.h"

#include <QDir>
#include <QProcess>

ChildBoards::ChildBoards(QString program, QObject *parent) : QObject(parent), m_program(std::move(program))
{
}

ChildBoards::~ChildBoards() = default;

bool ChildBoards::Open(const QStringList &arguments, const QString &password)
{
    auto child = std::make_unique<QProcess>();
    child->setProgram(m_program);
    child->setArguments(arguments);
    child->setWorkingDirectory(QDir::currentPath());
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start();
    if (!child->waitForStarted())
        return false;
    // An empty password skips the handover altogether. When the handover fails, the child is ended
    // and never enters m_children.
    if (!password.isEmpty() && !secrets::writeHandOverKeepingChannel(*child, {password, QString()})) {
        child->kill();
        child->waitForFinished();
        return false;
    }
    // Finished children are dropped when the next one opens.
    std::erase_if(m_children, [](const auto &process) { return process->state() == QProcess::NotRunning; });
    m_children.push_back(std::move(child));
    return true;
}

void ChildBoards::CloseAll(std::chrono::milliseconds wait)
{
    for (const auto &child : m_children) {
        if (child->state() == QProcess::NotRunning)
            continue;
        child->write(CloseRequest);
        child->waitForBytesWritten(int(wait.count()));
        // The wait counts separately for writing and for finishing, and children are closed one
        // after another: two children that do not react at 500 ms can take about two seconds
        // before the kills.
        if (!child->waitForFinished(int(wait.count()))) {
            child->kill();
            child->waitForFinished();
        }
    }
    m_children.clear();
}

QList<qint64> ChildBoards::RunningProcessIds() const
{
    QList<qint64> ids;
    for (const auto &child : m_children)
        if (child->state() != QProcess::NotRunning)
            ids << child->processId();
    return ids;
}

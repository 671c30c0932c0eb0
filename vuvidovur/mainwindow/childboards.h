#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

class QProcess;

// The child boards this board started ("New View"). Each gets its arguments on its command
// line and the database password through its standard input, which then stays open as the
// private channel for the close request; nothing of it is ever on a command line, in an
// environment or in a log.
class ChildBoards : public QObject
{
    Q_OBJECT
public:
    // The line that asks a child to close.
    static inline const QByteArray CloseRequest = QByteArrayLiteral("close\n");

    explicit ChildBoards(QString program, QObject *parent = nullptr);
    ~ChildBoards() override;

    // Starts a child in the current directory; false when it did not start.
    bool Open(const QStringList &arguments, const QString &password);
    // Asks every running child to close, waits up to `wait` for each and ends the ones that
    // did not close by then. Touches no other process.
    void CloseAll(std::chrono::milliseconds wait);
    // The process ids of the children still running.
    QList<qint64> RunningProcessIds() const;

private:
    QString m_program;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

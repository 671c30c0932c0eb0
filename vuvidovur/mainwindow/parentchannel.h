#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// A child board's end of the private channel from its parent: its standard input, after
// the password hand-over. The parent's close request asks the board to close, its picture
// request for the board's picture (see BoardPicture); the end of the channel (the parent
// ended) changes nothing.
class ParentChannel : public QObject
{
    Q_OBJECT
public:
    explicit ParentChannel(int fd, QObject *parent = nullptr);

signals:
    void closeRequested();
    void pictureRequested();

private:
    void ReadAvailable();

    int m_fd;
    QSocketNotifier *m_notifier;
    QByteArray m_pending;
};

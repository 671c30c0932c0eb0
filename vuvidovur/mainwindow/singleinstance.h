#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One parent board per user and display: the first listens on a local socket whose name holds
// the user and the display; a later one of the same user on the same display finds it there,
// asks it to come forward and ends. Boards on other displays, or without one, are apart.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `name` is the socket's name or, as given by default, the name of the user's and display's
    // socket in the user's runtime directory.
    explicit SingleInstance(QString name = SocketNameOfSession(), QObject *parent = nullptr);

    // True when this process is now the one instance; false when another one runs (it was
    // asked to come forward).
    bool Claim();
    QString SocketPath() const { return m_path; }

    // The display this process shows its windows on: the X or Wayland display's name, or the
    // platform's for those without one (offscreen).
    static QString DisplayName();
    // "TSVTX21", the user and the display.
    static QString SocketNameOfSession();

signals:
    void activationRequested();

private:
    QString m_path;
    QLocalServer *m_server = nullptr;
};

#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One parent board per user: the first listens on a local socket in the user's runtime
// directory; a later one finds it there, asks it to come forward and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString name = QStringLiteral("TSVTX21"), QObject *parent = nullptr);

    // True when this process is now the one instance; false when another one runs (it was
    // asked to come forward).
    bool Claim();
    QString SocketPath() const { return m_path; }

signals:
    void activationRequested();

private:
    QString m_path;
    QLocalServer *m_server = nullptr;
};

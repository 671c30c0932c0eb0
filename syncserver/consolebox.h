#pragma once

#include "syncserver/logonstate.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace syncserver {

// Text of a time value as the boxes show it: a time of day alone as hh:mm:ss, a
// date-time as date and time, anything else in its plain text form.
QString TimeValueText(const QVariant &time);

// One of the server's running journals (message box, alert box): newest entry on
// top; a box grown past 3200 characters moves into its log file in the log
// directory and starts again with a line saying so. Widgets show Text() and follow
// textChanged.
class ConsoleBox : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kOverflowLimit = 3200;

    // historyTitle: "Message Box" or "Alert Box"; logFileName: the log in the log directory.
    ConsoleBox(QString historyTitle, QString logFileName, LogonState &logon, Clock clock, QObject *parent = nullptr);

    void Write(const QVariant &time, const QString &message);
    void Clean();
    QString Text() const { return m_text; }
    // Appends the box to its log file; the box keeps its text. Errors are ignored.
    void WriteToLog();

    QString LogFilePath() const;

signals:
    void textChanged(const QString &text);
    // An entry was put on top: "(" time ") " message, without the line break.
    void entryWritten(const QString &entry);

private:
    void SetText(QString text);

    QString m_historyTitle;
    QString m_logFileName;
    LogonState &m_logon;
    Clock m_clock;
    QString m_text;
};

} // namespace syncserver

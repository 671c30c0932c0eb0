/*
 * Sends messages to syslog and, through report() and cannotStart(), to standard error first. Text
 * passes through loggable() before it is encoded, so an unpaired surrogate appears as an escape
 * instead of being lost in the conversion.
 */
#include "platform/eventlog/eventlog.h"

#include <QCoreApplication>

#include <cstdio>
#include <syslog.h>

namespace eventlog {

namespace {

int priorityOf(Severity severity)
{
    switch (severity) {
    case Severity::Information: return LOG_INFO;
    case Severity::Warning: return LOG_WARNING;
    case Severity::Error: break;
    }
    return LOG_ERR;
}

} // namespace

QString loggable(const QString &text)
{
    if (text.isValidUtf16())
        return text;
    QString kept;
    kept.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pairStart = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pairStart) {
            kept += c;
            kept += text.at(++i);
        } else if (c.isSurrogate()) {
            kept += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper(); // always four digits
        } else {
            kept += c;
        }
    }
    return kept;
}

void write(Severity severity, const QString &text)
{
    // openlog keeps the pointer: the name lives as long as the program.
    static const QByteArray name = QCoreApplication::applicationName().toUtf8();
    // The comma expression runs openlog once, before the first syslog call. The application name
    // must be set by then, as later changes are not picked up.
    static const bool opened = (openlog(name.constData(), LOG_PID, LOG_USER), true);
    Q_UNUSED(opened);
    syslog(priorityOf(severity), "%s", loggable(text).toUtf8().constData());
}

void report(Severity severity, const QString &text)
{
    std::fprintf(stderr, "%s\n", loggable(text).toLocal8Bit().constData());
    std::fflush(stderr);
    write(severity, text);
}

int cannotStart(const QString &reason, int exitCode)
{
    report(Severity::Error, QStringLiteral("%1 cannot start: %2").arg(QCoreApplication::applicationName(), reason));
    return exitCode;
}

} // namespace eventlog

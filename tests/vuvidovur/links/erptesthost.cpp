// A small ERP client for the session tests: serves "Velm.Application" and
// "Velm.Configuration" at their registered endpoints, as the client program does.
//
// RunFunction answers by the function named in the call text:
//   .sleep(company, ms)  waits ms, or only the call time-out and answers -10
//   .exit(company)       the process ends at once, as a killed client would
//   .fail(company)       the client raises an error of its own
//   anything else        every output argument (a run of blanks) comes back as "reply<k>"
// Every start, call and session end is appended to the file named by VTX_ERP_TESTHOST_LOG.
// The configuration object reads and writes an INI file with the group "Velm".

#include "platform/remote/remote.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void log(const QString &line)
{
    QFile file(qEnvironmentVariable("VTX_ERP_TESTHOST_LOG"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + u'\n').toUtf8());
}

QString functionName(const QString &callText)
{
    const qsizetype open = callText.indexOf(u'(');
    const qsizetype dot = callText.lastIndexOf(u'.', open);
    return callText.mid(dot + 1, open - dot - 1);
}

QString argument(const QString &callText, int index)
{
    const qsizetype open = callText.indexOf(u'(');
    return callText.mid(open + 1, callText.size() - open - 2).split(u',').value(index).trimmed();
}

class Application : public remote::DispatchObject
{
public:
    Application()
    {
        addProperty(
            QStringLiteral("CallTimeout"), [this] { return remote::Variant(m_callTimeout); },
            [this](const remote::Variant &value) { m_callTimeout = value.toLong(); });
        addProperty(QStringLiteral("CallStatus"), [this] { return remote::Variant(m_callStatus); });
        addProperty(QStringLiteral("ReturnValue"), [this] { return remote::Variant(m_returnValue); });
        addProperty(QStringLiteral("ArgumentText"), [this] { return remote::Variant(m_argumentText); });
        addMethod(QStringLiteral("EndSession"), [](remote::Args &) {
            log(QStringLiteral("end session"));
            return remote::Variant();
        });
        addMethod(QStringLiteral("RunFunction"), [this](remote::Args &args) {
            expectArgs(args, 2);
            return remote::Variant(run(args[0].toString(), args[1].toString()));
        });
    }

private:
    qint32 run(const QString &library, const QString &callText)
    {
        log(QStringLiteral("run %1 %2").arg(library, callText));
        const QString name = functionName(callText);
        m_argumentText = callText;
        m_returnValue = QStringLiteral("0");
        m_callStatus = 1;
        if (name == QLatin1String("exit"))
            ::_exit(3);
        if (name == QLatin1String("fail"))
            throw remote::Error(-2147352567, QStringLiteral("Velm.Application"), QStringLiteral("4GL error"));
        if (name == QLatin1String("sleep")) {
            const qint32 wanted = argument(callText, 1).toInt();
            QEventLoop loop;
            QTimer::singleShot(qMin(wanted, m_callTimeout), &loop, &QEventLoop::quit);
            loop.exec();
            if (wanted > m_callTimeout) {
                m_returnValue.clear();
                return -10;
            }
            return 0;
        }
        int output = 0;
        static const QRegularExpression blanks(QStringLiteral("\"( +)\""));
        QRegularExpressionMatch match;
        while ((match = blanks.match(m_argumentText)).hasMatch())
            m_argumentText.replace(match.capturedStart(), match.capturedLength(),
                                   QStringLiteral("\"reply%1\"").arg(++output));
        return 0;
    }

    qint32 m_callTimeout = 600000;
    qint32 m_callStatus = 0;
    QString m_returnValue;
    QString m_argumentText;
};

class Configuration : public remote::DispatchObject
{
public:
    Configuration()
    {
        addMethod(QStringLiteral("LoadConfigFile"), [this](remote::Args &args) {
            expectArgs(args, 1);
            if (!QFile::exists(args[0].toString()))
                return remote::Variant(false);
            QSettings file(args[0].toString(), QSettings::IniFormat);
            m_progId = file.value(QStringLiteral("Velm/ApplicationProgId")).toString();
            m_host = file.value(QStringLiteral("Velm/Host")).toString();
            return remote::Variant(!m_progId.isEmpty() && !m_host.isEmpty());
        });
        addMethod(QStringLiteral("EditConfig"), [this](remote::Args &) {
            const QString edited = qEnvironmentVariable("VTX_ERP_TESTHOST_EDITED_HOST");
            if (edited.isEmpty())
                return remote::Variant(false); // the dispatcher cancelled
            m_host = edited;
            return remote::Variant(true);
        });
        addMethod(QStringLiteral("SaveConfigFile"), [this](remote::Args &args) {
            expectArgs(args, 1);
            QSettings file(args[0].toString(), QSettings::IniFormat);
            file.setValue(QStringLiteral("Velm/ApplicationProgId"), m_progId);
            file.setValue(QStringLiteral("Velm/Host"), m_host);
            file.sync();
            return remote::Variant(file.status() == QSettings::NoError);
        });
        addProperty(QStringLiteral("ApplicationProgId"), [this] { return remote::Variant(m_progId); });
        addProperty(QStringLiteral("Host"), [this] { return remote::Variant(m_host); });
    }

private:
    QString m_progId;
    QString m_host;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    remote::Host host;
    host.registerClass(QStringLiteral("Velm.Application"), [] { return std::make_shared<Application>(); });
    host.registerClass(QStringLiteral("Velm.Configuration"), [] { return std::make_shared<Configuration>(); });
    host.listenRegistered();
    log(QStringLiteral("start"));
    // Gone a minute after the last object, so that no test leaves a client behind.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(60000);
    QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    QObject::connect(&host, &remote::Host::liveObjectsChanged, &idle, [&] {
        if (host.liveObjects(QStringLiteral("Velm.Application"))
                + host.liveObjects(QStringLiteral("Velm.Configuration"))
            == 0)
            idle.start();
        else
            idle.stop();
    });
    idle.start();
    return app.exec();
}

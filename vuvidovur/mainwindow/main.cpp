#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/links/languages.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/boardpicture.h"
#include "vuvidovur/mainwindow/childboards.h"
#include "vuvidovur/mainwindow/erphooks.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/parentchannel.h"
#include "vuvidovur/mainwindow/singleinstance.h"
#include "vuvidovur/mainwindow/splashwindow.h"
#include "vuvidovur/mainwindow/startupdialogs.h"
#include "vuvidovur/records/commandline.h"
#include "vuvidovur/resources/stringtable.h"

#include "platform/secrets/handover.h"
#include "platform/secrets/passwordstore.h"

#include <QApplication>
#include <QFile>
#include <QScreen>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;

namespace {

constexpr int kNoPasswordHandedOverText = 59722;

// A start that ends before the board opens says why: on standard error, and in a message box
// where a screen shows it (on the offscreen and minimal platforms nobody could close one).
void ReportStartFailure(const QString &text)
{
    std::fprintf(stderr, "Vuvidovur: %s\n", qUtf8Printable(text));
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        ShowAppMessage(text, appmessage::Error);
}

QString StartFailureText(const QString &reason)
{
    return QStringLiteral("The VTX Client cannot start: %1").arg(reason);
}

// The values of a child board: the arguments, and the password from standard input.
std::optional<ChildStartValues> ChildValues(const CSchedCommandLineInfo &info)
{
    if (!info.IsChild())
        return std::nullopt;
    ChildStartValues child;
    child.login = info.m_strLogin;
    child.dsn = info.m_strDsn;
    child.database = info.m_strDatabase;
    child.platform = info.m_strPlatform;
    child.viewNumber = info.m_nView;
    child.settingsCode = info.m_strSettingCode;
    child.erpConfigPath = info.m_strErpConfigPath;
    if (info.PasswordHandedOver()) {
        const auto handOver = secrets::readHandOver();
        if (!handOver)
            return std::nullopt;
        child.password = handOver->password;
    }
    return child;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vuvidovur"));

    LoadLanguageResources();

    CSchedCommandLineInfo commandLine;
    commandLine.ParseArguments(QApplication::arguments().mid(1));

    SingleInstance instance;
    if (!commandLine.IsChild() && !instance.Claim()) {
        std::fprintf(stderr, "Vuvidovur: this user's planning board on display %s runs already and was asked to "
                             "come forward; this start ends.\n",
                     qUtf8Printable(SingleInstance::DisplayName()));
        return 0;
    }
    // A second start while this board still asks for its logon brings the question forward.
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [] {
        if (QWidget *asking = QApplication::activeModalWidget()) {
            asking->raise();
            asking->activateWindow();
        }
    });

    DocumentStartup startup;
    StartupDialogs dialogs;
    startup.ui = &dialogs;
    startup.child = ChildValues(commandLine);
    if (!commandLine.IsChild())
        startup.savedPassword = secrets::PasswordStore(QStringLiteral("Vuvidovur-logon")).read();
    if (commandLine.IsChild() && !startup.child) {
        // Only a password that was announced and did not arrive leaves a child without values.
        ReportStartFailure(vuvidovur::resources::LoadResourceString(kNoPasswordHandedOverText));
        return CVuvidovurDoc::StartupExitCode;
    }

    CVuvidovurDoc document;
    SupplyErpHooks(document.m_erp);
    std::unique_ptr<ChildBoards> children;
    std::unique_ptr<ParentChannel> parentChannel;
    std::unique_ptr<CMainFrame> frame;
    // An error the start-up cannot handle where it arises (an ERP client configuration naming
    // another program's object answers the first call with an error of that object) ends the
    // start with its text, like every other start that cannot go on.
    try {
        if (!document.StartUp(startup))
            return CVuvidovurDoc::StartupExitCode;
        if (commandLine.IsChild())
            parentChannel = std::make_unique<ParentChannel>(STDIN_FILENO);
        else
            children = std::make_unique<ChildBoards>(QCoreApplication::applicationFilePath());
        frame = std::make_unique<CMainFrame>(document, children.get());
        if (parentChannel) {
            QObject::connect(parentChannel.get(), &ParentChannel::closeRequested, frame.get(), &QWidget::close);
            if (qEnvironmentVariableIsSet(BoardPicture::EnableVariable))
                QObject::connect(parentChannel.get(), &ParentChannel::pictureRequested, frame.get(),
                                 [board = frame.get(), &document] {
                                     QFile out;
                                     if (out.open(stdout, QIODevice::WriteOnly))
                                         out.write(BoardPicture::Of(*board, document).ToJson() + '\n');
                                 });
        }
        QObject::connect(&instance, &SingleInstance::activationRequested, frame.get(), [board = frame.get()] {
            board->showMaximized();
            board->raise();
            board->activateWindow();
        });
        // The whole screen also where no window manager maximises it.
        frame->setGeometry(frame->screen()->availableGeometry());
        frame->showMaximized();
        CSplashWindow::Enable(!commandLine.IsChild());
        CSplashWindow::Show(frame.get());
        frame->ApplyUserSettings();
    } catch (const std::exception &error) {
        ReportStartFailure(StartFailureText(QString::fromUtf8(error.what())));
        return CVuvidovurDoc::StartupExitCode;
    }
    return app.exec();
}

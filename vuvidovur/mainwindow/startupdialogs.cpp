/*
 * Answers the start-up's questions with modal dialogs: each method waits for the user and hands
 * the answer back through its return value or its reference arguments.
 */
#include "vuvidovur/mainwindow/startupdialogs.h"

#include "vuvidovur/dialogs/dlgusersettingsid.h"
#include "vuvidovur/mainwindow/appmessage.h"

#include <QFileDialog>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;

bool StartupDialogs::AskLogin(ClientIniValues &values, QString &password)
{
    m_login.SetValues(values.login, values.dsn, values.database, values.platform);
    // On cancel neither values nor password has been touched, so the caller still holds what it
    // passed in.
    if (m_login.exec() != QDialog::Accepted)
        return false;
    values.login = m_login.m_strUser;
    values.dsn = m_login.m_strDsn;
    values.database = m_login.m_strDatabase;
    values.platform = m_login.m_strPlatform;
    password = m_login.m_strPassword;
    return true;
}

void StartupDialogs::ShowStartupMessage(const QString &text)
{
    ShowAppMessage(text, appmessage::Warning);
}

bool StartupDialogs::ChooseSettingCode(CVuvidovurDoc &document)
{
    CDlgUserSettingsId dialog(document, CDlgUserSettingsId::StartupOpener, [](int id) { ShowAppMessageId(id, appmessage::Warning); });
    return dialog.exec() == QDialog::Accepted;
}

QString StartupDialogs::ChooseErpConfigFile(const QString &filter)
{
    // The design's filter text is "description|pattern|"; Qt takes "description".
    const QString description = filter.section(u'|', 0, 0);
    // A cancelled dialog gives a null string, which goes back to the caller as it is.
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(), description, nullptr, QFileDialog::ReadOnly);
}

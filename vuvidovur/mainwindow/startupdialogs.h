#pragma once

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/logindialog.h"

// The start-up's questions answered with the board's dialogs.
class StartupDialogs : public vuvidovur::database::DocumentStartupUi
{
public:
    bool AskLogin(vuvidovur::database::ClientIniValues &values, QString &password) override;
    void ShowStartupMessage(const QString &text) override;
    bool ChooseSettingCode(vuvidovur::database::CVuvidovurDoc &document) override;
    QString ChooseErpConfigFile(const QString &filter) override;

private:
    CDlgLogin m_login; // one dialog for every attempt: a retry shows the password typed before
};

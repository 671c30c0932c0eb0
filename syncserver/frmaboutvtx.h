#pragma once

#include <QDialog>

class QPushButton;

namespace syncserver {

class LogonPrompter;

// The console's About box: the program's title, version and purpose.
class frmAboutVTX : public QDialog
{
    Q_OBJECT
public:
    explicit frmAboutVTX(LogonPrompter &prompter, QWidget *parent = nullptr);

    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;

private:
    // There is no system information tool to start on this platform.
    void StartSysInfo();

    LogonPrompter &m_prompter;
};

} // namespace syncserver

#pragma once

#include "syncserver/logonsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace syncserver {

// The logon window: database connection, bus component and log directory. "OK"
// hands the typed values to the logon (okPressed); the window stays until the logon
// succeeds. Whenever it closes (after a logon or by its close box) it hands over
// its values to be saved (closing); "Cancel" and Escape save nothing.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    // Fills the boxes as the window does when it loads.
    void LoadSettings(const LogonSettings &stored);
    LogonSettings Values() const;

    void SetBusy(bool busy);

    static QString DefaultLogDirectory();

signals:
    void okPressed(const syncserver::LogonSettings &values);
    void cancelPressed();
    void closing(const syncserver::LogonSettings &values);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetLogonToolTips();
    void ShowPlatformFields();
    void SelectOnFocus(QLineEdit *box);

public:
    // Controls keep the names the design gives them.
    QComboBox *ComboPlatform;
    QLineEdit *txtdsn;
    QLabel *Label2;
    QLineEdit *txtdatabase;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QCheckBox *ChkSavePass;
    QCheckBox *ChkAutoLogin;
    QLineEdit *txtconnection;
    QLineEdit *txtlog;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};

} // namespace syncserver

#pragma once

#include "dbcreate/clsdbcreate.h"
#include "dbcreate/messageboxes.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dbcreate {

// The window "Create Database and DSN": server, database, user and password, the table script
// (with "Create Database") and the data-source name (with "Create DSN"). Create checks the
// boxes and asks for a run (createRequested); the window stays open for further runs.
//
// Checks: leaving an empty server, database, user, script or data-source box for another text
// box or check box warns "<label> cannot be Empty." (the data-source box without the period);
// one hold flag shared by the five boxes keeps the focus in the box on every other failed check.
// The buttons take the focus without any check; Create checks all boxes in order instead.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    // Warnings go to `boxes`, or to message boxes over the window when none is given.
    explicit frmMain(MessageBoxes *boxes = nullptr, QWidget *parent = nullptr);
    ~frmMain() override;

    MessageBoxes &Boxes() { return *m_boxes; }

    // While a run goes on the window takes no input, shows the hourglass and cannot be closed.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }

signals:
    void createRequested(const dbcreate::DbCreateRequest &request);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CheckedBox
    {
        QLineEdit *box;
        QLabel *label;
    };

    void PlaceControls();
    void SetToolTips();
    void CheckDatabase_Click();
    void CheckDSN_Click();
    void cmdBrowse_Click();
    void cmdCreate_Click();
    bool CheckAllFields();
    void ValidateOnLeave(QWidget *old, QWidget *now);
    bool CausesValidation(const QWidget *widget) const;
    const CheckedBox *FindCheckedBox(const QWidget *widget) const;
    void Warn(const CheckedBox &checked, const QString &ending);

public:
    // Controls keep the names the design gives them.
    QLabel *lblSqlServer;
    QLineEdit *txtServer;
    QLabel *lblDatabase;
    QLineEdit *txtDatabase;
    QLabel *lblUser;
    QLineEdit *txtUser;
    QLabel *lblPassword;
    QLineEdit *txtPassword;
    QGroupBox *FrameDatabase;
    QCheckBox *CheckDatabase;
    QLabel *lblFilePath;
    QLineEdit *txtScriptFile;
    QPushButton *cmdBrowse;
    QGroupBox *FrameLogon;
    QCheckBox *CheckDSN;
    QLabel *lblDsn;
    QLineEdit *txtDsn;
    QPushButton *cmdCreate;
    QPushButton *cmdCancel;
    QFileDialog *CommonDialogSelectSQLFile;

private:
    std::unique_ptr<MessageBoxes> m_ownBoxes;
    MessageBoxes *m_boxes;
    QList<CheckedBox> m_checkedBoxes;
    bool m_hold = false; // shared by the five checked boxes
    bool m_validating = false; // focus moves made by a check itself run no check
    bool m_busy = false;
};

} // namespace dbcreate

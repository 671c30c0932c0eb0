/*
 * Runs the logon dialog: it lays out the database, bus component and log fields, fills them from
 * stored settings and hands the entered values back through signals. The constructor builds and
 * wires the widgets, but the platform list stays empty until LoadSettings fills it, so
 * LoadSettings has to run before the values are read. OK and the window's close button each emit a
 * snapshot taken by Values, while Cancel and Escape emit cancelPressed without one. Neither
 * connecting nor storing happens here; that is left to whoever receives the signals, as is closing
 * the dialog after OK, Cancel or Escape.
 */
#include "syncserver/frmlogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace syncserver {

namespace {

// These two texts are both the list entries and the keys that ShowPlatformFields and Values
// compare with, so rewording one here keeps all uses in step.
const QString kSqlServer = QStringLiteral("Microsoft SQL Server");
const QString kOracle = QStringLiteral("Oracle");
const QString kDefaultComponent = QStringLiteral("cn=<MyComponent>, o=<MyRoot>");

} // namespace

// The widgets start without a parent; adding them to the layouts below gives them to their group
// boxes, and the outer layout gives those to the dialog, which then deletes them all.
frmLogin::frmLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ComboPlatform(new QComboBox)
    , txtdsn(new QLineEdit)
    , Label2(new QLabel)
    , txtdatabase(new QLineEdit)
    , txtUserName(new QLineEdit)
    , txtPassword(new QLineEdit)
    , ChkSavePass(new QCheckBox(QStringLiteral("Save Password")))
    , ChkAutoLogin(new QCheckBox(QStringLiteral("Auto Login")))
    , txtconnection(new QLineEdit)
    , txtlog(new QLineEdit)
    , cmdOK(new QPushButton(QStringLiteral("OK")))
    , cmdCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Login - Ostrel Tarvex - Server Application"));
    setObjectName(QStringLiteral("frmLogin"));
    txtPassword->setEchoMode(QLineEdit::Password);
    ComboPlatform->setEditable(false);

    auto *database = new QGroupBox(QStringLiteral("DataBase Connection"));
    auto *databaseForm = new QFormLayout(database);
    databaseForm->addRow(QStringLiteral("Platform"), ComboPlatform);
    databaseForm->addRow(QStringLiteral("DSN"), txtdsn);
    // The caption goes in as a label widget rather than as text because ShowPlatformFields
    // rewrites it for each platform.
    databaseForm->addRow(Label2, txtdatabase);
    databaseForm->addRow(QStringLiteral("User Name"), txtUserName);
    databaseForm->addRow(QStringLiteral("Password"), txtPassword);
    auto *checks = new QHBoxLayout;
    checks->addWidget(ChkSavePass);
    checks->addWidget(ChkAutoLogin);
    databaseForm->addRow(checks);

    auto *erp = new QGroupBox(QStringLiteral("Velm Tillbrook Connection"));
    auto *erpForm = new QFormLayout(erp);
    erpForm->addRow(QStringLiteral("Component"), txtconnection);

    auto *log = new QGroupBox(QStringLiteral("Log"));
    auto *logForm = new QFormLayout(log);
    logForm->addRow(QStringLiteral("Directory"), txtlog);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    cmdOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(database);
    layout->addWidget(erp);
    layout->addWidget(log);
    layout->addLayout(buttons);

    const std::pair<QWidget *, const char *> names[] = {
        {ComboPlatform, "ComboPlatform"},
        {txtdsn, "txtdsn"},
        {Label2, "Label2"},
        {txtdatabase, "txtdatabase"},
        {txtUserName, "txtUserName"},
        {txtPassword, "txtPassword"},
        {ChkSavePass, "ChkSavePass"},
        {ChkAutoLogin, "ChkAutoLogin"},
        {txtconnection, "txtconnection"},
        {txtlog, "txtlog"},
        {cmdOK, "cmdOK"},
        {cmdCancel, "cmdCancel"},
    };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    // SelectOnFocus relies on this: each edit box reports its focus changes to eventFilter.
    for (QLineEdit *box : {txtdsn, txtdatabase, txtPassword, txtlog, txtUserName, txtconnection})
        box->installEventFilter(this);

    SetLogonToolTips();
    // The activated signal comes only from a user's choice, not from setCurrentIndex, so
    // LoadSettings calls ShowPlatformFields itself.
    connect(ComboPlatform, &QComboBox::activated, this, [this] { ShowPlatformFields(); });
    // Auto Login depends on a saved password: clearing Save Password also clears and disables it,
    // while ticking Save Password only enables it again.
    connect(ChkSavePass, &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked)
            ChkAutoLogin->setChecked(false);
        ChkAutoLogin->setEnabled(checked);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { emit okPressed(Values()); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { emit cancelPressed(); });
}

// The tooltip of txtdatabase is absent here because it varies with the platform;
// ShowPlatformFields sets it.
void frmLogin::SetLogonToolTips()
{
    txtdsn->setToolTip(QStringLiteral("The Data Source Name that is defined to connect to Ostrel Tarvex database"));
    ComboPlatform->setToolTip(QStringLiteral(
        "The database platform Ostrel Tarvex is using : Microsoft SQL Server or Oracle database for the DSN"));
    txtUserName->setToolTip(QStringLiteral("The user name (login) to connect to the Ostrel Tarvex database"));
    txtPassword->setToolTip(QStringLiteral("Password for the user name (login)"));
    ChkSavePass->setToolTip(QStringLiteral("Check this box, if the system has to remember the password"));
    ChkAutoLogin->setToolTip(QStringLiteral("Check this box, if the system has to login automatically from now on"));
    txtconnection->setToolTip(QStringLiteral(
        "The Ostrel Tillbrook bus component (in the format cn=<MyComponent>, o=<MyRoot.com>) that contains "
        "connection information about Ostrel ERP backend Server"));
    txtlog->setToolTip(QStringLiteral("The folder to which the application has to write the log files"));
    cmdOK->setToolTip(QStringLiteral("Press this button to confirm the input and proceed with Login"));
    cmdCancel->setToolTip(QStringLiteral("Press this button to ignore the input and cancel the Login"));
}

void frmLogin::ShowPlatformFields()
{
    const bool oracle = ComboPlatform->currentText() == kOracle;
    txtdatabase->setEnabled(true);
    txtdatabase->setVisible(true);
    if (oracle) {
        Label2->setText(QStringLiteral("Schema "));
        txtdatabase->setToolTip(QStringLiteral("The Oracle Ostrel Tarvex database schema."));
    } else {
        Label2->setText(QStringLiteral("Database "));
        txtdatabase->setToolTip(QStringLiteral("The Ostrel Tarvex database, if it is different from that defined "
                                               "as default database for the DSN."));
    }
}

// QDir::tempPath gives a path without a closing slash, so one is added: "/tmp" becomes "/tmp/".
QString frmLogin::DefaultLogDirectory()
{
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? QString() : temp + QLatin1Char('/');
}

void frmLogin::LoadSettings(const LogonSettings &stored)
{
    txtdsn->setText(stored.dsn);
    txtUserName->setText(stored.userName);
    txtPassword->setText(stored.password);
    txtdatabase->setText(stored.database);
    ChkSavePass->setChecked(stored.savePassword);
    ChkAutoLogin->setChecked(stored.autoStart);
    txtconnection->setText(stored.busComponent.isEmpty() ? kDefaultComponent : stored.busComponent);
    txtlog->setText(stored.logDirectory.isEmpty() ? DefaultLogDirectory() : stored.logDirectory);
    // Set explicitly because toggled fires only on a change: loading an unticked Save Password
    // into an unticked box would not run the handler that disables Auto Login.
    ChkAutoLogin->setEnabled(ChkSavePass->isChecked());
    // Emptied first so that a second load does not list the platforms twice. The order of the
    // entries must match the indexes below: 0 for SQL Server, 1 for Oracle.
    ComboPlatform->clear();
    ComboPlatform->addItems({kSqlServer, kOracle});
    ComboPlatform->setCurrentIndex(stored.platform == DatabasePlatform::Oracle ? 1 : 0);
    ShowPlatformFields();
}

LogonSettings frmLogin::Values() const
{
    LogonSettings values;
    values.platform =
        ComboPlatform->currentText() == kSqlServer ? DatabasePlatform::SqlServer : DatabasePlatform::Oracle;
    values.dsn = txtdsn->text();
    values.database = txtdatabase->text();
    values.userName = txtUserName->text();
    values.savePassword = ChkSavePass->isChecked();
    // The password is handed over whatever Save Password says; the receiver has to look at
    // savePassword before keeping it.
    values.password = txtPassword->text();
    values.autoStart = ChkAutoLogin->isChecked();
    values.busComponent = txtconnection->text();
    values.logDirectory = txtlog->text();
    return values;
}

// Override cursors form a stack, so each call with true needs one with false; two with true and
// one with false would leave the wait cursor showing.
void frmLogin::SetBusy(bool busy)
{
    setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmLogin::closeEvent(QCloseEvent *event)
{
    // Emitted before the event is passed on, so directly connected receivers get the field
    // contents while the window is still open.
    emit closing(Values());
    // Not QDialog's handler: it would reject, and rejecting is "Cancel".
    QWidget::closeEvent(event);
}

void frmLogin::reject()
{
    // Escape answers as "Cancel" does.
    emit cancelPressed();
}

void frmLogin::SelectOnFocus(QLineEdit *box)
{
    if (box == txtUserName) {
        // Selects from the caret to the end: with "admin" and the caret at 2, the last three
        // characters. A caret at the end selects nothing.
        box->setSelection(box->cursorPosition(), box->text().size() - box->cursorPosition());
    } else if (box == txtconnection) {
        const QString text = box->text();
        // The search starts after the three characters of "cn=". In "cn=<MyComponent>, o=<MyRoot>"
        // the comma is at 16, so 13 characters from position 3, "<MyComponent>", are selected and
        // typing replaces just the name. Without a comma, or with a shorter text, nothing is
        // selected.
        const int comma = text.indexOf(QLatin1Char(','), 3);
        if (comma >= 0)
            box->setSelection(3, comma - 3);
        else
            box->deselect();
    } else {
        box->selectAll();
    }
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The filter is installed on line edits only, so the cast succeeds. Passing the box as the
        // timer's context drops the call if the box is destroyed first.
        auto *box = qobject_cast<QLineEdit *>(watched);
        // After the focus change has placed the caret.
        QTimer::singleShot(0, box, [this, box] { SelectOnFocus(box); });
    }
    // The event is passed on rather than consumed, so the box still gets its normal focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace syncserver

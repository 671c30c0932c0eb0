/*
 * Asks for the database logon and keeps the answers as plain strings. The constructor builds the
 * form and fills it through SetValues, which takes the password from m_strPassword, so a caller
 * that wants it shown sets that member first. The platform choice also decides the label of the
 * last field.
 */
#include "vuvidovur/mainwindow/logindialog.h"

#include "vuvidovur/resources/stringtable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace vuvidovur::resources;

namespace {

constexpr int kSchemaLabel = 59602;
constexpr int kDatabaseLabel = 59603;
// Both the positions in the platform box and, as text, the values of m_strPlatform; the box must
// therefore list Oracle first.
constexpr int kOracle = 0;
constexpr int kSqlServer = 1;

} // namespace

CDlgLogin::CDlgLogin()
    : m_platform(new QComboBox)
    , m_user(new QLineEdit)
    , m_password(new QLineEdit)
    , m_dsn(new QLineEdit)
    , m_database(new QLineEdit)
    , m_databaseLabel(new QLabel(LoadResourceString(kDatabaseLabel)))
{
    setWindowTitle(QStringLiteral("Login"));
    m_platform->addItems({QStringLiteral("Oracle"), QStringLiteral("Microsoft SQL Server")});
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Platform"), m_platform);
    form->addRow(tr("User Name"), m_user);
    form->addRow(tr("Password"), m_password);
    form->addRow(tr("Data Source Name"), m_dsn);
    form->addRow(m_databaseLabel, m_database);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgLogin::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgLogin::reject);
    connect(m_platform, &QComboBox::currentIndexChanged, this, &CDlgLogin::OnPlatformChanged);
    SetValues({}, {}, {}, {});
}

void CDlgLogin::SetValues(const QString &user, const QString &dsn, const QString &database, const QString &platform)
{
    m_user->setText(user);
    m_dsn->setText(dsn);
    m_database->setText(database);
    m_password->setText(m_strPassword);
    // Anything but "0" counts as SQL Server: "7", for example, ends up as "1" in m_strPlatform.
    const int index = platform == QString::number(kOracle) ? kOracle : kSqlServer;
    m_platform->setCurrentIndex(index);
    // Called directly because the box signals only a changed index, while the label must also be
    // right for an unchanged one.
    OnPlatformChanged(index);
    m_strPlatform = QString::number(index);
}

void CDlgLogin::OnPlatformChanged(int index)
{
    m_databaseLabel->setText(LoadResourceString(index == kOracle ? kSchemaLabel : kDatabaseLabel));
}

QString CDlgLogin::DatabaseLabel() const
{
    return m_databaseLabel->text();
}

void CDlgLogin::accept()
{
    // Cancel does not come through here, so the user, password, source and database strings then
    // keep their former values.
    m_strUser = m_user->text();
    m_strPassword = m_password->text();
    m_strDsn = m_dsn->text();
    m_strDatabase = m_database->text();
    m_strPlatform = QString::number(m_platform->currentIndex());
    QDialog::accept();
}

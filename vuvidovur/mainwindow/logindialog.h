#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// "Login": user name, password, data source, database and platform of the planning database.
class CDlgLogin : public QDialog
{
    Q_OBJECT
public:
    CDlgLogin();

    // Fills the fields; an empty platform selects "Microsoft SQL Server" ("1").
    void SetValues(const QString &user, const QString &dsn, const QString &database, const QString &platform);

    QString m_strUser;
    QString m_strPassword;
    QString m_strDsn;
    QString m_strDatabase;
    QString m_strPlatform;

    QLineEdit &UserEdit() { return *m_user; }
    QLineEdit &PasswordEdit() { return *m_password; }
    QComboBox &PlatformBox() { return *m_platform; }
    QString DatabaseLabel() const;

public slots:
    void accept() override;

private:
    void OnPlatformChanged(int index);

    QComboBox *m_platform;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_dsn;
    QLineEdit *m_database;
    QLabel *m_databaseLabel;
};

#pragma once

#include <QString>
#include <QStringList>

namespace vuvidovur::records {

// The command line of a child planning board: positional parameters login, DSN, database,
// password hand-over, view number, settings code, ERP configuration path and database
// platform, each "___|EMPTY|___" when empty. A board started with any parameter is a child.
//
// The password never travels here: position 4 only says whether the parent hands one over
// on the child's standard input (PasswordOnStdin) or there is none (the empty marker).
class CSchedCommandLineInfo
{
public:
    static inline const QString EmptyMarker = QStringLiteral("___|EMPTY|___");
    static inline const QString PasswordOnStdin = QStringLiteral("stdin");
    static constexpr int ParameterCount = 8;

    // Stores one argument by the count of arguments seen so far; every argument counts,
    // flags included; from the ninth on nothing is stored.
    void ParseParam(const QString &param);
    void ParseArguments(const QStringList &arguments); // without the program name

    bool IsChild() const { return m_nParamCount > 0; }
    bool PasswordHandedOver() const { return m_strPassword == PasswordOnStdin; }

    // The arguments a child is started with (the password itself goes to its stdin).
    static QStringList BuildArguments(const QString &login, const QString &dsn, const QString &database,
                                      bool withPassword, int view, const QString &settingCode,
                                      const QString &erpConfigPath, const QString &platform);

    QString m_strErpConfigPath;
    QString m_strSettingCode;
    int m_nView = 0;
    QString m_strPassword;
    QString m_strDsn;
    QString m_strDatabase;
    QString m_strLogin;
    QString m_strPlatform;
    int m_nParamCount = 0;
};

} // namespace vuvidovur::records

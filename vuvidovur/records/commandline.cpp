/*
 * Passes start parameters between a parent board and its child by position alone. BuildArguments
 * writes them in the order in which ParseParam stores them, so a change to one order needs the
 * same change in the other.
 */
#include "vuvidovur/records/commandline.h"

#include "vuvidovur/records/conversions.h"

namespace vuvidovur::records {

namespace {

QString Marked(const QString &value)
{
    return value.isEmpty() ? CSchedCommandLineInfo::EmptyMarker : value;
}

} // namespace

void CSchedCommandLineInfo::ParseParam(const QString &param)
{
    const QString value = param == EmptyMarker ? QString() : param;
    // The fifth entry is null because the view number is no text; the branch for count 4 must
    // therefore come before the table is used.
    QString *const texts[ParameterCount] = {&m_strLogin, &m_strDsn,         &m_strDatabase,      &m_strPassword,
                                            nullptr,     &m_strSettingCode, &m_strErpConfigPath, &m_strPlatform};
    if (m_nParamCount == 4)
        m_nView = TextToInt(value);
    else if (m_nParamCount < ParameterCount)
        *texts[m_nParamCount] = value;
    ++m_nParamCount;
}

void CSchedCommandLineInfo::ParseArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        ParseParam(argument);
}

QStringList CSchedCommandLineInfo::BuildArguments(const QString &login, const QString &dsn, const QString &database,
                                                  bool withPassword, int view, const QString &settingCode,
                                                  const QString &erpConfigPath, const QString &platform)
{
    // An empty value still fills its place with the marker, because a dropped argument would move
    // every later one to the wrong member.
    return {
        Marked(login),         Marked(dsn),         Marked(database),      withPassword ? PasswordOnStdin : EmptyMarker,
        QString::number(view), Marked(settingCode), Marked(erpConfigPath), Marked(platform)};
}

} // namespace vuvidovur::records

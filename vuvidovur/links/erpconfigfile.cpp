/*
 * Wraps the remote configuration object and turns each remote failure into a plain false or an
 * empty text. The constructor tries once to create the object. The two private helpers then check
 * that it exists, make the call and catch remote::Error for all public operations. A caller
 * therefore cannot tell a failed read from an empty setting.
 */
#include "vuvidovur/links/erpconfigfile.h"

#include "platform/remote/error.h"

namespace vuvidovur::links {

CErpConfigFile::CErpConfigFile()
{
    try {
        m_object = remote::Object::create(QStringLiteral("Velm.Configuration"));
    } catch (const remote::Error &) {
        // Not reported: the operations then reach no object.
    }
}

CErpConfigFile::~CErpConfigFile() = default;

bool CErpConfigFile::callForFlag(const QString &name, const remote::Args &args)
{
    if (m_object.isNull())
        return false;
    try {
        // The call gets a modifiable copy because args is const; whatever it may write there is
        // dropped.
        remote::Args inOut = args;
        return m_object.call(name, inOut).toBool();
    } catch (const remote::Error &) {
        return false;
    }
}

QString CErpConfigFile::readText(const QString &property)
{
    if (m_object.isNull())
        return {};
    try {
        return m_object.get(property).toString();
    } catch (const remote::Error &) {
        return {};
    }
}

bool CErpConfigFile::LoadConfigFile(const QString &path)
{
    return callForFlag(QStringLiteral("LoadConfigFile"), {path});
}

bool CErpConfigFile::EditConfig()
{
    return callForFlag(QStringLiteral("EditConfig"), {});
}

bool CErpConfigFile::SaveConfigFile(const QString &path)
{
    return callForFlag(QStringLiteral("SaveConfigFile"), {path});
}

QString CErpConfigFile::GetApplicationProgId()
{
    return readText(QStringLiteral("ApplicationProgId"));
}

QString CErpConfigFile::GetHost()
{
    return readText(QStringLiteral("Host"));
}

} // namespace vuvidovur::links

/*
 * Converts endpoints to and from their text form and stores class entries in an INI file. The
 * registry object holds just the file path; its methods open their own QSettings on it. groupOf()
 * first turns the caller's ProgID into the spelling used in the file, and find() and remove() then
 * work on that group. add() relies on remove() to clear the old entry.
 */
#include "platform/remote/classregistry.h"

#include "platform/remote/settingkeys.h"
#include "platform/settings/registrykey.h"

#include <QSettings>
#include <QStandardPaths>

namespace remote {

std::optional<Endpoint> Endpoint::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    Endpoint endpoint;
    if (trimmed.startsWith(QLatin1String("local:"))) {
        endpoint.kind = Kind::Local;
        endpoint.name = trimmed.mid(6);
        if (endpoint.name.isEmpty())
            return std::nullopt;
        return endpoint;
    }
    if (!trimmed.startsWith(QLatin1String("tcp:")))
        return std::nullopt;
    const QString address = trimmed.mid(4);
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    // The last colon splits host from port, so "[::1]:47021" gives "[::1]" and 47021. An index of
    // 0 would mean an empty host, -1 no port at all.
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const uint port = address.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535)
        return std::nullopt;
    QString host = address.left(colon);
    // IPv6 brackets belong to the text form only: they are stripped here, and toString() puts them
    // back when the host contains a colon.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return std::nullopt;
    endpoint.kind = Kind::Tcp;
    endpoint.host = host;
    endpoint.port = quint16(port);
    return endpoint;
}

QString Endpoint::toString() const
{
    if (kind == Kind::Local)
        return QStringLiteral("local:") + name;
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("tcp:%1:%2").arg(shownHost).arg(port);
}

ClassRegistry::ClassRegistry(const QString &file) : m_file(file)
{
}

QString ClassRegistry::defaultFile()
{
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Velm/classes.ini");
    return settings::RegistryKey(QLatin1String(kSettingsKey)).readString(QStringLiteral("Class Registry"), fallback);
}

// Returns the name as spelled in the file, or an empty string when no group matches. The later
// QSettings access needs that exact spelling.
QString ClassRegistry::groupOf(const QString &progId) const
{
    QSettings file(m_file, QSettings::IniFormat);
    const QStringList groups = file.childGroups();
    for (const QString &group : groups) {
        if (group.compare(progId, Qt::CaseInsensitive) == 0)
            return group;
    }
    return QString();
}

std::optional<ClassEntry> ClassRegistry::find(const QString &progId) const
{
    // QSettings treats slashes as group separators, so such a ProgID could not name a single
    // top-level group.
    if (progId.isEmpty() || progId.contains(QLatin1Char('/')) || progId.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QString group = groupOf(progId);
    if (group.isEmpty())
        return std::nullopt;
    QSettings file(m_file, QSettings::IniFormat);
    file.beginGroup(group);
    const auto endpoint = Endpoint::parse(file.value(QStringLiteral("Endpoint")).toString());
    if (!endpoint)
        return std::nullopt;
    ClassEntry entry;
    // The file's spelling replaces the caller's, and Object::create() sends this one to the host.
    entry.progId = group;
    entry.endpoint = *endpoint;
    entry.program = file.value(QStringLiteral("Program")).toString();
    entry.arguments = file.value(QStringLiteral("Arguments")).toStringList();
    entry.listenAddress = file.value(QStringLiteral("Listen Address")).toString();
    return entry;
}

void ClassRegistry::add(const ClassEntry &entry)
{
    // Empty fields are not written below, so without this removal a replaced entry would keep its
    // old program, arguments or listen address. It also clears a group that differs only in case.
    remove(entry.progId);
    QSettings file(m_file, QSettings::IniFormat);
    file.beginGroup(entry.progId);
    file.setValue(QStringLiteral("Endpoint"), entry.endpoint.toString());
    if (!entry.program.isEmpty())
        file.setValue(QStringLiteral("Program"), entry.program);
    if (!entry.arguments.isEmpty())
        file.setValue(QStringLiteral("Arguments"), entry.arguments);
    if (!entry.listenAddress.isEmpty())
        file.setValue(QStringLiteral("Listen Address"), entry.listenAddress);
    file.endGroup();
    file.sync();
}

void ClassRegistry::remove(const QString &progId)
{
    const QString group = groupOf(progId);
    if (group.isEmpty())
        return;
    QSettings file(m_file, QSettings::IniFormat);
    file.remove(group);
    file.sync();
}

} // namespace remote

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace remote {

// Where a class's objects are served: a TCP host and port, or a local socket name.
// Text form "tcp:<host>:<port>" or "local:<name>".
struct Endpoint
{
    enum class Kind { Tcp, Local };

    Kind kind = Kind::Local;
    QString host; // Tcp
    quint16 port = 0;
    QString name; // Local

    static std::optional<Endpoint> parse(const QString &text);
    QString toString() const;
    friend bool operator==(const Endpoint &, const Endpoint &) = default;
};

// One registered class, as a COM local server is registered: its endpoint and the
// program (with arguments) that serves it when nothing answers there.
struct ClassEntry
{
    QString progId;
    Endpoint endpoint;
    QString program; // empty: nothing is started
    QStringList arguments;
    QString listenAddress; // TCP: the address the host listens on; empty means loopback
};

// The class registry file: one INI group per ProgID with the values "Endpoint",
// "Program", "Arguments" and "Listen Address". ProgIDs match ignoring case.
//
//     [VTXServer21.clsMessHandler]
//     Endpoint=tcp:127.0.0.1:47021
//     Program=/opt/vtx/bin/VTXServer21
//     Arguments=-Embedding
class ClassRegistry
{
public:
    explicit ClassRegistry(const QString &file = defaultFile());

    std::optional<ClassEntry> find(const QString &progId) const;
    // Adds or replaces the entry (a program registering its classes).
    void add(const ClassEntry &entry);
    void remove(const QString &progId);

    QString file() const { return m_file; }

    // The setting "Class Registry" under "SOFTWARE\Velm\Velm Tarvex\Remote", else
    // <user config folder>/Velm/classes.ini.
    static QString defaultFile();

private:
    QString groupOf(const QString &progId) const;

    QString m_file;
};

} // namespace remote

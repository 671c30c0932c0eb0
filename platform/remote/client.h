#pragma once

#include "platform/remote/error.h"
#include "platform/remote/variant.h"

#include <QString>

#include <chrono>
#include <initializer_list>
#include <memory>

namespace remote {

namespace detail {
class ObjectProxy;
}

// How a client reaches and waits for its hosts.
struct ClientOptions
{
    // How the calling thread waits for an answer. EventLoop (the default) runs a local
    // event loop that skips user input: the window keeps painting, timers and socket
    // notifiers keep running (and a host in the same thread keeps serving), but the
    // user cannot click or type, as an automation call on a UI thread behaves. Code
    // that must not be re-entered by timers during a call chooses Blocking.
    enum class Wait { EventLoop, Blocking };

    std::chrono::milliseconds callTimeout{600000};
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds startTimeout{30000}; // a host started through the registry
    Wait wait = Wait::EventLoop;
    QString registryFile; // empty: ClassRegistry::defaultFile()
    QString keyFile; // empty: defaultKeyFile()
    QString token; // empty: processToken(), and without one the key file
    bool shareConnection = true; // objects of one endpoint share one connection per thread
};

// A process that its host started hands its token here once (see secrets::readHandOver);
// from then on its connections authenticate with the token instead of the key file.
void setProcessToken(const QString &token);
QString processToken();

// A client's reference to an object served by another process, found by ProgID in
// the class registry. Copies share the reference; the remote object lives until the
// last copy is released or destroyed, or its connection drops. Use an Object only on
// the thread that created it. Every failure throws remote::Error.
class Object
{
public:
    Object() = default;

    // Creates an object of the class. When nothing answers at the class's endpoint on
    // this computer, the registered program is started and waited for. A computer name
    // other than this one reaches the class's TCP port on that computer.
    static Object create(const QString &progId, const QString &computer = {}, const ClientOptions &options = {});

    // The object that a call returned (null for an Empty value).
    static Object fromVariant(const Variant &value);

    bool isNull() const { return !m_proxy; }
    QString progId() const;

    // Calls a method (or reads a property) by name. In/out arguments come back in args.
    Variant call(const QString &name, Args &args);
    Variant call(const QString &name, std::initializer_list<Variant> args = {});
    Variant get(const QString &property) { return call(property); }
    void put(const QString &property, const Variant &value);

    // Drops this reference (the object goes when no copy holds it any more).
    void release() { m_proxy.reset(); }

    // This reference as a value, to pass the object back to its host as an argument.
    Variant toVariant() const;

private:
    explicit Object(std::shared_ptr<detail::ObjectProxy> proxy);

    std::shared_ptr<detail::ObjectProxy> m_proxy;
};

} // namespace remote

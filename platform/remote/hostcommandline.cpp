/*
 * Turns a parsed command line into Host options and listening endpoints, with each stored option
 * serving as the key that looks up its value in the parser.
 */
#include "platform/remote/hostcommandline.h"

#include <cstdio>

namespace remote {

HostCommandLine::HostCommandLine(QCommandLineParser &parser)
    : m_parser(parser)
    , m_listen(QStringLiteral("listen"), QStringLiteral("Endpoint to listen at."), QStringLiteral("endpoint"))
    , m_registry(QStringLiteral("registry"), QStringLiteral("Class registry file."), QStringLiteral("file"))
    , m_keyFile(QStringLiteral("keyfile"), QStringLiteral("Key file of the remote objects."), QStringLiteral("file"))
    , m_embedding(QStringLiteral("Embedding"), QStringLiteral("Started to serve objects."))
{
    parser.addOptions({m_listen, m_registry, m_keyFile, m_embedding});
}

Host::Options HostCommandLine::hostOptions() const
{
    Host::Options options;
    // Without --keyfile this is an empty string, which Host::Options reads as the default key
    // file.
    options.keyFile = m_parser.value(m_keyFile);
    return options;
}

QString HostCommandLine::listen(Host &host) const
{
    // An explicit endpoint wins: when --listen is set, --registry is not consulted.
    if (m_parser.isSet(m_listen)) {
        const auto endpoint = Endpoint::parse(m_parser.value(m_listen));
        if (!endpoint)
            return QStringLiteral("not an endpoint: ") + m_parser.value(m_listen);
        host.listen(*endpoint);
    } else {
        host.listenRegistered(m_parser.isSet(m_registry) ? ClassRegistry(m_parser.value(m_registry)) : ClassRegistry());
    }
    return {};
}

void announceReady()
{
    std::printf("READY\n");
    // Standard output is usually block-buffered on a pipe, so without the flush a waiting parent
    // might not see the line until exit.
    std::fflush(stdout);
}

} // namespace remote

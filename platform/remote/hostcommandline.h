#pragma once

#include "platform/remote/host.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace remote {

// The command-line options that every program hosting remote objects takes, and its start:
//   --listen ENDPOINT   listen there (else at the endpoints the class registry names)
//   --registry FILE     the class registry (else the default one)
//   --keyfile FILE      the key file of the remote objects (else the default one)
//   --Embedding         given by a client that starts the program through the class registry,
//                       as a COM local server gets it
class HostCommandLine
{
public:
    // Adds the options to `parser`, which must outlive this object; read them only after
    // the parser has processed the command line.
    explicit HostCommandLine(QCommandLineParser &parser);

    Host::Options hostOptions() const;

    // Listens where the command line says. Returns why it could not (--listen names no
    // endpoint), or an empty text; throws Error when the endpoint cannot be listened on.
    [[nodiscard]] QString listen(Host &host) const;

private:
    const QCommandLineParser &m_parser;
    const QCommandLineOption m_listen;
    const QCommandLineOption m_registry;
    const QCommandLineOption m_keyFile;
    const QCommandLineOption m_embedding;
};

// Tells whoever started the program that it listens: READY as one line on standard output.
void announceReady();

} // namespace remote

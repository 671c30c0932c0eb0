#pragma once

// Remote objects: calls between the system's programs, where the design uses COM,
// DCOM and OLE automation.
//
// A host program registers classes by ProgID and serves their objects on its UI
// thread; a client creates an object by ProgID, calls its methods by name with
// automation values (remote::Variant) and releases it. The class registry file
// (remote::ClassRegistry) tells clients where each class is served and which program
// to start when nothing answers. Connections authenticate with a shared key in a
// 0600 file, or with a token that the host handed to a child it started.
//
// Host:
//     class MessHandler : public remote::DispatchObject {
//     public:
//         MessHandler() {
//             addMethod("writeToMessageBox", [this](remote::Args &args) {
//                 expectArgs(args, 2);
//                 write(args[0].toString(), args[1].toString());
//                 return remote::Variant();
//             });
//         }
//     };
//     remote::Host host;
//     host.registerClass("VTXServer21.clsMessHandler", [] { return std::make_shared<MessHandler>(); });
//     host.listenRegistered();
//
// Client:
//     remote::Object requests = remote::Object::create("VTXServer21.clsExternRequests", serverName);
//     remote::Args args{12, 2, QString()};                  // i_table_id, i_method, o_err_mess
//     const qint32 taskId = requests.call("CopyTable", args).toLong();
//     const QString message = args[2].toString();           // in/out arguments come back
//
// Errors of either side arrive as remote::Error (number, source, description).
//
// Choices worth knowing:
// - A call is synchronous for its caller, with a time-out (ClientOptions::callTimeout,
//   600000 ms by default). By default the caller waits in a local event loop that
//   skips user input, so a window keeps painting and timers keep running during a long
//   call, as on a UI thread making an automation call; ClientOptions::Wait::Blocking
//   waits without running anything else.
// - The host queues every request in arrival order and serves one at a time on its own
//   thread. Requests are picked up by whatever event loop runs, a modal dialog's
//   included; a served method that runs an event loop of its own is not interrupted by
//   the next request.
// - Callers that authenticate with the key have the role Host::kKeyRole. A child that
//   the host starts with launchChild() gets a token of its own role through its stdin;
//   the token is good for that child's connections until the child ends.
// - Clients on other computers need a copy of the key file; hosts listen on loopback
//   unless their registry entry names a "Listen Address".

#include "platform/remote/classregistry.h"
#include "platform/remote/client.h"
#include "platform/remote/error.h"
#include "platform/remote/host.h"
#include "platform/remote/keyfile.h"
#include "platform/remote/variant.h"

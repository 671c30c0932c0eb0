#pragma once

#include "syncserver/processcopylauncher.h"

#include <QHash>
#include <QString>

#include <optional>

namespace remote {
class Host;
}

namespace syncserver {

class ExternRequests;
class ServerJournal;

inline constexpr char kExternRequestsProgId[] = "VTXServer21.clsExternRequests";
inline constexpr char kMessHandlerProgId[] = "VTXServer21.clsMessHandler";

// The one-time tokens of data-copy runs. Each run gets a caller role of its own,
// restricted to the reports a run makes, so the server knows which task a report
// comes from.
class RunTokens : public RunTokenIssuer
{
public:
    explicit RunTokens(remote::Host &host);

    QString IssueRunToken(const CopyRequest &request) override;
    void RevokeRunToken(const QString &token) override;

    // The task of the run whose call is being served; nothing when the caller is not
    // a run of this server.
    std::optional<std::int32_t> TaskOfCurrentCaller() const;

private:
    remote::Host &m_host;
    QHash<QString, std::int32_t> m_taskOfRole;
    QHash<QString, QString> m_roleOfToken;
    quint64 m_runs = 0;
};

// Registers clsExternRequests and clsMessHandler with the host and limits what each
// kind of caller may use: planning boards (key-authenticated) ask for copies and
// poll tasks; data-copy runs (token-authenticated) report statuses and write boxes.
void RegisterServerClasses(remote::Host &host, ExternRequests &requests, ServerJournal &journal, const RunTokens &runs);

} // namespace syncserver

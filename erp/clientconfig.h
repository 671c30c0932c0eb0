#pragma once

#include <QString>

#include <optional>

namespace erp {

// The ERP client's configuration file (".rzc"): which application object the board
// connects to, the host it runs on and the store it works on. An INI text of one group:
//
//     [Velm Client Configuration]
//     ApplicationProgId=Velm.Application
//     Host=localhost
//     Store=/home/planner/erp.db
//
// A file is valid when it has that group with all three values not empty.
struct ClientConfig
{
    QString applicationProgId = QStringLiteral("Velm.Application");
    QString host = QStringLiteral("localhost");
    QString store;

    static std::optional<ClientConfig> load(const QString &path, QString *error = nullptr);
    bool isValid() const;
    bool save(const QString &path) const;
};

} // namespace erp

#pragma once

#include "vuvidovur/links/erpapplication.h"

namespace vuvidovur::links {

// Reaches the ERP client's application object through the remote-object layer: a client
// that answers at the class's endpoint is attached to; when none answers, the class
// registry's program is started.
class RemoteErpConnector : public ErpConnector
{
public:
    int Connect(const QString &progId, std::unique_ptr<ErpApplication> &application) override;
};

} // namespace vuvidovur::links

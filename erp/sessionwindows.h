#pragma once

#include "erp/clientconfig.h"
#include "erp/sessionhost.h"

namespace erp {

// The ERP client's session windows. A session without output (a list, an engineer, a
// configuration) opens as a window of its own and the call returns at once; a detail or
// global-planning session is a dialog in which the user may change the record: the call
// waits until the user closes it (OK keeps the change) or the call's time-out passes.
// In test mode nothing is shown: sessions close at once without a change, after
// `stayOpenMs` when that is set (to let a test see a time-out).
class WindowSessionHost : public SessionHost
{
public:
    struct Options
    {
        bool testMode = false;
        int stayOpenMs = 0;
    };

    explicit WindowSessionHost(Options options) : m_options(options) { }
    SessionOutcome open(const SessionRequest &request) override;

    // The editor of the client configuration; true when the user kept a change.
    bool editConfig(ClientConfig &config);

private:
    Options m_options;
};

} // namespace erp

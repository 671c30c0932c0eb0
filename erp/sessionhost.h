#pragma once

#include "erp/row.h"

#include <QString>

#include <optional>
#include <vector>

namespace erp {

// A session the board asks the ERP client to open: a window showing the records named
// by the call. Detail and global-planning sessions are editable: the user may change the
// first record and keep the change.
struct SessionRequest
{
    QString function; // the 4GL function that opened the session
    QString title;
    std::vector<Row> records; // what the window shows; may be empty for sessions without a key
    bool editable = false;
    int timeoutMs = -1; // the caller's time-out; the window closes when it passes
};

struct SessionOutcome
{
    bool timedOut = false;
    std::optional<Row> changed; // the edited first record when the user kept a change
};

// Opens session windows; the client program shows them, a test host closes them at once.
class SessionHost
{
public:
    virtual ~SessionHost() = default;
    virtual SessionOutcome open(const SessionRequest &request) = 0;
};

} // namespace erp

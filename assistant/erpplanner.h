#pragma once

#include "assistant/scheduler.h"

#include "erp/functions.h"
#include "erp/sessionhost.h"
#include "erp/store.h"

#include <QString>

namespace assistant {

// Writes the assistant's placements into the ERP through its planning functions, as a
// dispatcher's planning does: an order goes to its engineer with rescheduleorder, an activity
// with rescheduleactivity. The data copy and the boards' Get Latest Data see them from there.
class ErpPlanner
{
public:
    // Opens the ERP store (erp::StoreError when it cannot).
    explicit ErpPlanner(const QString &storePath);

    // Plans the item on the placement's engineer and times; an empty text when the ERP took it,
    // else why it refused.
    QString plan(const WorkItem &item, const Placement &placement);

private:
    class NoSessions : public erp::SessionHost
    {
    public:
        erp::SessionOutcome open(const erp::SessionRequest &) override { return {}; }
    };

    erp::Store m_store;
    NoSessions m_sessions;
    erp::FunctionRunner m_runner;
    int m_company = 0;
};

} // namespace assistant

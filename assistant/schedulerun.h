#pragma once

#include "assistant/request.h"
#include "assistant/scheduler.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace assistant {

// A request the engine cannot carry out at all (no database, unknown order...), with the text
// the wizard shows.
class RunError : public std::runtime_error
{
public:
    explicit RunError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// What one run did: every item it looked at, placed or not and why, and the result text that
// the engine's result object hands out.
struct RunReport
{
    ScheduleType type = ScheduleType::GlobalOrders;
    std::vector<Outcome> outcomes;

    int placed() const;
    // One line per placed item: order;line;start;finish;engineer; ("\n" between lines).
    QString resultText() const;
};

// Where the engine finds what it needs besides the board's parameters.
struct EngineSettings
{
    QString erpStore; // the ERP store that placements are written to
    // The database password of this computer's own protected store, used when the board sends
    // none (an engine on another computer never receives one).
    std::function<QString(const QString &dataSource)> storedPassword;
};

// Carries out one request: reads the planning database named by the parameters, places the
// work and writes what it placed into the ERP. Throws RunError when the request cannot be done.
RunReport runSchedule(ScheduleType type, const EngineParameters &parameters, const EngineSettings &settings);

} // namespace assistant

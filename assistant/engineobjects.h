#pragma once

#include "assistant/request.h"
#include "assistant/schedulerun.h"

#include "platform/remote/host.h"

#include <memory>
#include <optional>

namespace assistant {

// The ProgID of the engine class.
inline const QString kEngineProgId = QStringLiteral("TXAEngine.Engine");

// What every object of one engine program shares: the parameters last committed and the report
// of the last run. The board commits, the wizard runs on what was committed, and the board reads
// the results afterwards, each through objects of its own.
struct EngineState
{
    EngineSettings settings;
    std::optional<EngineParameters> committed;
    std::optional<RunReport> lastRun;
};

// The engine ("TXAEngine.Engine"):
//   Initialize()            starts a fresh request: the parameter object's values are cleared
//   Parameters              the parameter object
//   Results(0)              a result object over the result lines of the last run
//   Schedule(type text)     (the wizard) runs the committed request for FBEA ... GLOBALA, writes
//                           what it placed into the ERP; returns how many items it placed
//   Report                  (the wizard) the last run, one line per item:
//                           placed (1/0) TAB order TAB line TAB engineer TAB start TAB finish TAB reason
// Failures come back as errors with the source "TXAEngine" and a description for the user.
class EngineObject : public remote::DispatchObject
{
public:
    explicit EngineObject(EngineState &state);

private:
    EngineState &m_state;
    std::shared_ptr<remote::DispatchObject> m_parameters;
};

// The parameter object: text properties Login, Password, DataSource, Database, Platform,
// ServiceCenters, ServiceAreas, ThirdSelection, ScheduleFrom, Orders, Engineers, and Commit(),
// which hands the values to the engine.
class ParameterObject : public remote::DispatchObject
{
public:
    explicit ParameterObject(EngineState &state);
    void clear() { m_values = {}; }

private:
    EngineState &m_state;
    EngineParameters m_values;
};

// The result object: NextText(size, out text) hands out the result text in pieces of whole lines,
// as many as fit into `size` characters (a longer line comes alone); an empty text ends it.
class ResultObject : public remote::DispatchObject
{
public:
    explicit ResultObject(QString text);

private:
    QString nextText(qsizetype size);

    QString m_text;
    qsizetype m_position = 0;
};

} // namespace assistant

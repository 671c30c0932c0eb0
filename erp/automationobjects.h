#pragma once

#include "erp/clientconfig.h"
#include "erp/functions.h"

#include "platform/remote/host.h"

#include <functional>
#include <optional>

namespace erp {

// The ERP client's application object ("Velm.Application"): runs 4GL call texts.
//   RunFunction(library, call text) -> status: 0 done, -10 the call time-out passed,
//                                      another negative number failed (see CallStatus)
//   CallTimeout                     read/write, milliseconds one RunFunction may take
//   CallStatus, ReturnValue, ArgumentText   results of the last RunFunction
//   EndSession()                    ends the session; the results are cleared
class ApplicationObject : public remote::DispatchObject
{
public:
    explicit ApplicationObject(FunctionRunner &runner);

private:
    FunctionRunner &m_runner;
    qint32 m_timeout = 600000;
    CallResult m_last;
};

// The configuration object ("Velm.Configuration") over a client configuration file.
//   LoadConfigFile(path) -> true when the file is valid; its values are then loaded
//   EditConfig()         -> true when the user changed the loaded values and kept them
//   SaveConfigFile(path) -> true when written
//   ApplicationProgId, Host   values of the loaded file (empty before a load)
class ConfigurationObject : public remote::DispatchObject
{
public:
    // Shows the editor for a configuration; true when the user kept a change.
    using Editor = std::function<bool(ClientConfig &)>;
    explicit ConfigurationObject(Editor editor);

private:
    Editor m_editor;
    std::optional<ClientConfig> m_config;
};

} // namespace erp

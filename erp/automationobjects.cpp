/*
 * Publishes the function runner and the client configuration as objects whose methods and
 * properties are registered by name in the constructors. The handlers capture the object itself
 * and share its state: RunFunction stores a result that the read-only properties then report, and
 * LoadConfigFile fills the configuration that the other members work on. Editing and saving
 * therefore need a successful load first and return false without one.
 */
#include "erp/automationobjects.h"

namespace erp {

ApplicationObject::ApplicationObject(FunctionRunner &runner) : m_runner(runner)
{
    addMethod(QStringLiteral("RunFunction"), [this](remote::Args &args) {
        expectArgs(args, 2);
        // The time-out is read at each call, so a new CallTimeout counts from the next RunFunction
        // on.
        m_last = m_runner.run(args[0].toString(), args[1].toString(), m_timeout);
        return remote::Variant(qint32(m_last.status));
    });
    addMethod(QStringLiteral("EndSession"), [this](remote::Args &args) {
        expectArgs(args, 0);
        // CallTimeout keeps its value; just the results are reset.
        m_last = CallResult();
        return remote::Variant();
    });
    addProperty(
        QStringLiteral("CallTimeout"), [this] { return remote::Variant(m_timeout); },
        [this](const remote::Variant &value) { m_timeout = value.toLong(); });
    addProperty(QStringLiteral("CallStatus"), [this] { return remote::Variant(qint32(m_last.callStatus)); });
    addProperty(QStringLiteral("ReturnValue"), [this] { return remote::Variant(m_last.returnValue); });
    addProperty(QStringLiteral("ArgumentText"), [this] { return remote::Variant(m_last.argumentText); });
}

ConfigurationObject::ConfigurationObject(Editor editor) : m_editor(std::move(editor))
{
    addMethod(QStringLiteral("LoadConfigFile"), [this](remote::Args &args) {
        expectArgs(args, 1);
        // A failed load also drops the configuration loaded before.
        m_config = ClientConfig::load(args[0].toString());
        return remote::Variant(m_config.has_value());
    });
    addMethod(QStringLiteral("EditConfig"), [this](remote::Args &args) {
        expectArgs(args, 0);
        if (!m_config)
            return remote::Variant(false);
        // The editor works on a copy, so a cancelled or invalid edit leaves the loaded values
        // untouched.
        ClientConfig edited = *m_config;
        if (!m_editor(edited) || !edited.isValid())
            return remote::Variant(false);
        m_config = edited;
        return remote::Variant(true);
    });
    addMethod(QStringLiteral("SaveConfigFile"), [this](remote::Args &args) {
        expectArgs(args, 1);
        return remote::Variant(m_config && m_config->save(args[0].toString()));
    });
    addProperty(QStringLiteral("ApplicationProgId"),
                [this] { return remote::Variant(m_config ? m_config->applicationProgId : QString()); });
    addProperty(QStringLiteral("Host"), [this] { return remote::Variant(m_config ? m_config->host : QString()); });
}

} // namespace erp

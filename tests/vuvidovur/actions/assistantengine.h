#pragma once

#include <QProcess>
#include <QString>

namespace actionflow {

// The planning assistant's engine as the demo runs it: its own process over the ERP store,
// listening at a local socket of this test process and registered in the class registry as
// "TXAEngine.Engine", where the board's assistant client finds it. Killed with this object.
class AssistantEngine
{
public:
    AssistantEngine() = default;
    AssistantEngine(const AssistantEngine &) = delete;
    AssistantEngine &operator=(const AssistantEngine &) = delete;
    ~AssistantEngine();

    // Starts the engine and waits for its READY line; false (with its standard error in
    // `whyNot`) when it did not get ready.
    bool Start(const QString &erpStore, QString *whyNot);

    // The name of the local socket it listens at.
    static QString SocketName();

private:
    QProcess m_process;
};

} // namespace actionflow

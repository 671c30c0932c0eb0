#include "vuvidovur/links/remoteerpclient.h"

#include "platform/remote/client.h"
#include "vuvidovur/links/erpcommand.h"

#include <QThread>

#include <chrono>

namespace vuvidovur::links {

using namespace records;

namespace {

// The client ends a call with -10 when the call's own time-out passes; the transport
// waits a minute longer, so that this answer arrives rather than a broken call.
constexpr std::chrono::milliseconds kTransportTimeout{CErpCommand::kCallTimeout + 60000};
constexpr unsigned long kDyingClientPause = 200; // milliseconds

class RemoteErpApplication : public ErpApplication
{
public:
    explicit RemoteErpApplication(remote::Object object) : m_object(std::move(object)) { }

    qint32 CallTimeout() override
    {
        return guarded([&] { return m_object.get(QStringLiteral("CallTimeout")).toLong(); });
    }
    void SetCallTimeout(qint32 milliseconds) override
    {
        guarded([&] {
            m_object.put(QStringLiteral("CallTimeout"), remote::Variant(milliseconds));
            return 0;
        });
    }
    qint32 CallStatus() override
    {
        return guarded([&] { return m_object.get(QStringLiteral("CallStatus")).toLong(); });
    }
    QString ReturnValue() override
    {
        return guarded([&] { return m_object.get(QStringLiteral("ReturnValue")).toString(); });
    }
    QString ArgumentText() override
    {
        return guarded([&] { return m_object.get(QStringLiteral("ArgumentText")).toString(); });
    }
    void EndSession() override
    {
        guarded([&] {
            m_object.call(QStringLiteral("EndSession"));
            return 0;
        });
    }
    qint32 RunFunction(const QString &library, const QString &callText) override
    {
        return guarded([&] {
            return m_object.call(QStringLiteral("RunFunction"), {remote::Variant(library), remote::Variant(callText)})
                .toLong();
        });
    }

private:
    // A failure of the call itself becomes ErpAutomationFailure; an error the client
    // raised passes unchanged.
    template<typename Call>
    auto guarded(Call call) -> decltype(call())
    {
        try {
            return call();
        } catch (const remote::Error &error) {
            if (error.raisedByObject())
                throw;
            throw ErpAutomationFailure(error.what());
        }
    }

    remote::Object m_object;
};

} // namespace

int RemoteErpConnector::Connect(const QString &progId, std::unique_ptr<ErpApplication> &application)
{
    remote::ClientOptions options;
    options.callTimeout = kTransportTimeout;
    for (int attempt = 1;; ++attempt) {
        try {
            application = std::make_unique<RemoteErpApplication>(remote::Object::create(progId, QString(), options));
            return Connected;
        } catch (const remote::Error &error) {
            // A client that was just killed may still take a connection that it never
            // answers; once it is gone, its endpoint refuses and a new client is started.
            if (attempt == 1 && error.number() == remote::errors::Disconnected) {
                QThread::msleep(kDyingClientPause);
                continue;
            }
            return error.number() == remote::errors::InvalidClassString ? UnknownClass : NotAvailable;
        } catch (const std::bad_alloc &) {
            return NoMemory;
        }
    }
}

} // namespace vuvidovur::links

/*
 * Offers the copy requests and the server journal to remote callers as two dispatch classes, and
 * decides which caller may use which method. A call comes in with positional arguments; its
 * handler checks their count, converts them and passes them to ExternRequests or ServerJournal,
 * and writes an error text back into the argument it came from. RunTokens ties a data-copy run to
 * a role, a token and a task, so that a later status report can be matched to the task of the run
 * that sends it. The classes keep references only, so the requests, journal and tokens must live
 * as long as the host can serve calls.
 */
#include "syncserver/serverclasses.h"

#include "syncserver/externrequests.h"
#include "syncserver/serverjournal.h"

#include "platform/remote/host.h"

namespace syncserver {

namespace {

const QString kSource = QStringLiteral("VTXServer21");
// The run counter is appended, so the first run gets the role datacopy-run-1 and the next
// datacopy-run-2.
const QString kRunRolePrefix = QStringLiteral("datacopy-run-");

// Errors of the server as automation errors: the usual numbers for the kinds.
constexpr qint32 kInvalidArgument = 5;
constexpr qint32 kSubscriptOutOfRange = 9;
constexpr qint32 kFileNotFound = 53;

// The names must match the addMethod names below, since the grant is made by text.
// UpdateStatusByTable is left out because it belongs to the runs.
const QStringList kBoardMethods = {
    QStringLiteral("CopyTable"),         QStringLiteral("CopySetOfTables"),    QStringLiteral("CopyCalendarOfEmployee"),
    QStringLiteral("CopyCalendar"),      QStringLiteral("IsCopyTaskComplete"), QStringLiteral("CloseRemoteRequest"),
    QStringLiteral("CleanRRCollection"),
};
const QStringList kRunRequestMethods = {QStringLiteral("UpdateStatusByTable")};
const QStringList kRunHandlerMethods = {QStringLiteral("writeToMessageBox"), QStringLiteral("WriteToAlertBox"),
                                        QStringLiteral("UpdateSyncStatus")};

// Pairs the method names with one class, so that the lists of two classes can be joined with +
// into a single restrictTo call.
QList<remote::MethodRef> MethodRefs(const char *progId, const QStringList &methods)
{
    QList<remote::MethodRef> refs;
    for (const QString &method : methods)
        refs.append({QString::fromLatin1(progId), method});
    return refs;
}

// A date is turned into local time; a value of another kind goes on as its text, so a caller may
// send either.
QVariant TimeValue(const remote::Variant &value)
{
    if (value.kind() == remote::Variant::Kind::Date)
        return value.toDateTime().toLocal();
    return value.toString();
}

// Runs a request and turns the server's own errors into automation errors.
template<typename Call>
remote::Variant Served(Call call)
{
    // Only these three kinds are translated, for example SubscriptOutOfRange into error number 9.
    // Another exception passes through unchanged.
    try {
        return call();
    } catch (const SubscriptOutOfRange &error) {
        throw remote::Error(kSubscriptOutOfRange, kSource, QString::fromUtf8(error.what()));
    } catch (const LaunchFailed &error) {
        throw remote::Error(kFileNotFound, kSource, QString::fromUtf8(error.what()));
    } catch (const FieldSeparatorInValue &error) {
        throw remote::Error(kInvalidArgument, kSource, QString::fromUtf8(error.what()));
    }
}

// Has no data members: the lambdas capture the shared requests and run tokens by reference, so
// every instance works on the same tasks.
class clsExternRequests : public remote::DispatchObject
{
public:
    clsExternRequests(ExternRequests &requests, const RunTokens &runs)
    {
        addMethod(QStringLiteral("CopyTable"), [&requests](remote::Args &args) {
            expectArgs(args, 3);
            return Served([&] {
                QString errMess = args[2].toString();
                const std::int32_t id = requests.CopyTable(args[0].toLong(), args[1].toLong(), errMess);
                // The error text is an in-out argument: it is read before the call and stored back
                // after it. When the call throws, this line is skipped and the caller gets the
                // error instead of a text.
                args[2] = errMess;
                return remote::Variant(id);
            });
        });
        addMethod(QStringLiteral("CopySetOfTables"), [&requests](remote::Args &args) {
            expectArgs(args, 3);
            return Served([&] {
                const QList<qint32> tables = args[0].toLongArray();
                const QList<qint32> methods = args[1].toLongArray();
                QString errMess = args[2].toString();
                const std::int32_t id =
                    requests.CopySetOfTables({tables.begin(), tables.end()}, {methods.begin(), methods.end()}, errMess);
                args[2] = errMess;
                return remote::Variant(id);
            });
        });
        addMethod(QStringLiteral("CopyCalendarOfEmployee"), [&requests](remote::Args &args) {
            expectArgs(args, 4);
            return Served([&] {
                QString errMess = args[3].toString();
                const std::int32_t id =
                    requests.CopyCalendarOfEmployee(args[0].toString(), args[1].toString(), args[2].toLong(), errMess);
                args[3] = errMess;
                return remote::Variant(id);
            });
        });
        addMethod(QStringLiteral("CopyCalendar"), [&requests](remote::Args &args) {
            expectArgs(args, 3);
            return Served([&] {
                QString errMess = args[2].toString();
                const std::int32_t id = requests.CopyCalendar(args[0].toString(), args[1].toLong(), errMess);
                args[2] = errMess;
                return remote::Variant(id);
            });
        });
        addMethod(QStringLiteral("IsCopyTaskComplete"), [&requests](remote::Args &args) {
            expectArgs(args, 1);
            // The answer goes out as a 32-bit integer. The call is not wrapped in Served, so an
            // exception from it is not translated.
            return remote::Variant(qint32(requests.IsCopyTaskComplete(args[0].toLong())));
        });
        addMethod(QStringLiteral("UpdateStatusByTable"), [&requests, &runs](remote::Args &args) {
            expectArgs(args, 4);
            const std::int32_t taskId = args[0].toLong();
            QString errMess = args[3].toString();
            // Stays false when the task does not match. An empty optional equals no number, so a
            // caller that is not a run is turned down too. A run started for task 7 that reports
            // on task 8 gets false and the failure text ending in 8.
            bool updated = false;
            // A run reports into the task it was started for, and no other.
            if (runs.TaskOfCurrentCaller() == taskId)
                updated = requests.UpdateStatusByTable(taskId, args[1].toLong(), args[2].toLong(), errMess);
            else
                errMess = RequestTexts::kUpdateStatusFailed + QString::number(taskId);
            args[3] = errMess;
            return remote::Variant(updated);
        });
        addMethod(QStringLiteral("CloseRemoteRequest"), [&requests](remote::Args &args) {
            expectArgs(args, 1);
            requests.CloseRemoteRequest(args[0].toLong());
            return remote::Variant();
        });
        addMethod(QStringLiteral("CleanRRCollection"), [&requests](remote::Args &args) {
            expectArgs(args, 1);
            QString errMess = args[0].toString();
            const bool cleaned = requests.CleanRRCollection(errMess);
            args[0] = errMess;
            return remote::Variant(cleaned);
        });
    }
};

// The journal counts these objects: the constructor reports the creation and the destructor the
// release. The two calls must stay paired, or the count of live handlers drifts.
class clsMessHandler : public remote::DispatchObject
{
public:
    explicit clsMessHandler(ServerJournal &journal) : m_journal(journal)
    {
        m_journal.HandlerCreated();
        addMethod(QStringLiteral("writeToMessageBox"), [&journal](remote::Args &args) {
            expectArgs(args, 2);
            journal.MessageBox().Write(TimeValue(args[0]), args[1].toString());
            return remote::Variant();
        });
        addMethod(QStringLiteral("cleanMessageBox"), [&journal](remote::Args &args) {
            expectArgs(args, 0);
            journal.MessageBox().Clean();
            return remote::Variant();
        });
        addMethod(QStringLiteral("readMessageBox"), [&journal](remote::Args &args) {
            expectArgs(args, 0);
            return remote::Variant(journal.MessageBox().Text());
        });
        addMethod(QStringLiteral("writeMessBoxToLog"), [&journal](remote::Args &args) {
            expectArgs(args, 0);
            journal.MessageBox().WriteToLog();
            return remote::Variant();
        });
        addMethod(QStringLiteral("UpdateSyncStatus"), [&journal](remote::Args &args) {
            expectArgs(args, 2);
            // The journal silently ignores an unknown table or status, so the caller gets the same
            // empty answer either way.
            journal.UpdateSyncStatus(args[0].toLong(), args[1].toShort());
            return remote::Variant();
        });
        addMethod(QStringLiteral("WriteToAlertBox"), [&journal](remote::Args &args) {
            expectArgs(args, 2);
            // Goes through WriteAlert and not straight to the alert box, because only WriteAlert
            // also emits alertRaised. The message box needs no such signal and is written
            // directly.
            journal.WriteAlert(TimeValue(args[0]), args[1].toString());
            return remote::Variant();
        });
        addMethod(QStringLiteral("cleanAlertBox"), [&journal](remote::Args &args) {
            expectArgs(args, 0);
            journal.AlertBox().Clean();
            return remote::Variant();
        });
        addMethod(QStringLiteral("readAlertBox"), [&journal](remote::Args &args) {
            expectArgs(args, 0);
            return remote::Variant(journal.AlertBox().Text());
        });
        addMethod(QStringLiteral("writeAlertBoxtoLog"), [&journal](remote::Args &args) {
            expectArgs(args, 0);
            journal.AlertBox().WriteToLog();
            return remote::Variant();
        });
    }

    ~clsMessHandler() override { m_journal.HandlerReleased(); }

private:
    ServerJournal &m_journal;
};

} // namespace

RunTokens::RunTokens(remote::Host &host) : m_host(host)
{
}

QString RunTokens::IssueRunToken(const CopyRequest &request)
{
    // The number is counted up before use and is not given back when a run ends, so a role left
    // over from an earlier run cannot be taken for a newer one.
    const QString role = kRunRolePrefix + QString::number(++m_runs);
    // The role is restricted before its token is issued, so no token exists for a role without
    // limits.
    m_host.restrictTo(role, MethodRefs(kExternRequestsProgId, kRunRequestMethods)
                                + MethodRefs(kMessHandlerProgId, kRunHandlerMethods));
    const QString token = m_host.issueToken(role);
    // Two maps are needed because a caller is recognised by its role, while a run is revoked by
    // its token.
    m_taskOfRole.insert(role, request.taskId);
    m_roleOfToken.insert(token, role);
    return token;
}

void RunTokens::RevokeRunToken(const QString &token)
{
    m_host.revokeToken(token);
    // take() returns the role and drops the token's entry in one step. An unknown or already
    // revoked token yields a role that no entry has, so the second remove changes nothing.
    m_taskOfRole.remove(m_roleOfToken.take(token));
}

std::optional<std::int32_t> RunTokens::TaskOfCurrentCaller() const
{
    // Meaningful only while a call is being served, since it asks the host for the current role.
    // The key role and the roles of revoked runs are not in the map and give nothing.
    const auto found = m_taskOfRole.constFind(m_host.currentRole());
    if (found == m_taskOfRole.cend())
        return std::nullopt;
    return *found;
}

void RegisterServerClasses(remote::Host &host, ExternRequests &requests, ServerJournal &journal, const RunTokens &runs)
{
    // The host gets a factory, and each call of it builds a new object over the same requests and
    // tokens.
    host.registerClass(QString::fromLatin1(kExternRequestsProgId),
                       [&requests, &runs] { return std::make_shared<clsExternRequests>(requests, runs); });
    host.registerClass(QString::fromLatin1(kMessHandlerProgId),
                       [&journal] { return std::make_shared<clsMessHandler>(journal); });
    // Limits the planning boards once, at registration; the roles of runs are limited one by one
    // in IssueRunToken. The handler methods that clean a box or write it to the log are in neither
    // grant.
    host.restrictTo(remote::Host::kKeyRole, MethodRefs(kExternRequestsProgId, kBoardMethods)
                                                + MethodRefs(kMessHandlerProgId, {QStringLiteral("readMessageBox"),
                                                                                  QStringLiteral("readAlertBox")}));
}

} // namespace syncserver

#pragma once

#include "vuvidovur/links/erpsession.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/reference.h"
#include "vuvidovur/records/serviceorder.h"

#include <QString>

#include <functional>
#include <memory>

namespace vuvidovur::links {

class CReturnTokenizer;
class ErpCallText;

// The planning board's session with the ERP client: one call builder per ERP function.
// Every builder sends one call text to the library "otsintdll400021" with the call
// time-out, reads its output arguments back from the returned call text by position and
// returns the function's return value as text.
//
// A call that did not run (no connection, connection lost, or refused because a text
// argument holds a record separator), or that the client could not carry out (a status
// other than 0: a busy store, a time-out), returns kNotRunReturnValue, which no caller takes
// for success; its text outputs keep the values they had, its numeric outputs become 0.
class CErpCommand : public CErpSession
{
public:
    static constexpr qint32 kCallTimeout = 600000;
    static inline const QString kNotRunReturnValue = QStringLiteral("-1");
    static inline const QString kLostConnectionText =
        QStringLiteral("Lost connection with server. Can not perform operation.");

    // The user interface belongs to the caller (the board), which gives the command two hooks:
    // one shows a message to the user (without it the message goes to the log as a warning),
    // the other marks the application busy (true) for the life of each call and idle (false)
    // after it, for the wait cursor.
    using MessageHook = std::function<void(const QString &text)>;
    using BusyHook = std::function<void(bool busy)>;

    // Reaches the ERP client through the remote-object layer.
    CErpCommand();
    explicit CErpCommand(std::unique_ptr<ErpConnector> connector);
    ~CErpCommand() override;

    void SetCompany(qint32 company) { m_company = company; }
    qint32 GetCompany() const { return m_company; }
    void SetMessageHook(MessageHook hook) { m_messageHook = std::move(hook); }
    void SetBusyHook(BusyHook hook) { m_busyHook = std::move(hook); }

    // Runs the request between the busy hook's true and false.
    qint32 Execute(ErpRequestRec &request) override;
    void OnConnectionLost() override;

    qint32 CallFunction(const QString &callText, const QString &library, qint32 timeout);
    // 0 copied; 1 the return text could not be split; 2 no such argument (0 is the first).
    int GetReturnToken(int index, QString &out);
    // n - 1 blanks: the output buffer of a builder.
    static QString FillBlanks(int n) { return QString(qMax(n - 1, 0), u' '); }

    // --- Sessions of the ERP client ---
    QString ShowOrderDetails(records::ServiceOrderRec order, QString &orderData);
    QString ShowActivityDetails(records::ActivityRec activity, QString &activityData);
    QString ShowPlannedActivityDetails(records::PlannedActivityRec plan, QString &planData);
    QString ShowGlobalSrp(records::ServiceOrderRec order, QString &orderData);
    QString ShowOrders(records::ServiceOrderRec order);
    QString ShowActivities(records::ActivityRec activity);
    QString ShowEstimatedMaterialLines(records::ServiceOrderRec order);
    QString ShowActualMaterialLines(records::ServiceOrderRec order);
    QString ShowEstimatedLaborLines(records::ServiceOrderRec order);
    QString ShowActualLaborLines(records::ServiceOrderRec order);
    QString ShowEstimatedOtherLines(records::ServiceOrderRec order);
    QString ShowActualOtherLines(records::ServiceOrderRec order);
    QString ShowPlannedMaterialLines(records::PlannedActivityRec plan);
    QString ShowPlannedLaborLines(records::PlannedActivityRec plan);
    QString ShowPlannedOtherLines(records::PlannedActivityRec plan);
    QString ShowOrderEngineers(records::ServiceOrderRec order);
    QString ShowHoursAccounting(records::ServiceOrderRec order);
    QString ShowHoursAccountingByEmployee(records::EmployeeRec engineer);
    QString ShowEngineerDetails(records::EmployeeRec engineer);
    QString ShowSkillsByEngineer(records::EmployeeRec engineer);
    QString ShowConfigurationDetails(records::ConfigurationRec configuration);
    QString ShowObjects(records::ConfigurationRec configuration);
    QString ShowConfigurationSession(records::ObjectRec object);
    QString ShowCallSession();
    QString ShowPlannedActivitiesSession();
    QString ShowDetailSrp();
    QString StartCalendars();
    QString StartZrmBrowser();

    // --- Planning writes on service orders ---
    QString RescheduleOrder(records::ServiceOrderRec order, records::EmployeeRec from, records::EmployeeRec to,
                            records::EpochSeconds start, records::EpochSeconds finish, qint32 flag, QString &orderData,
                            QString &message);
    QString RescheduleOrderForCopy(records::ServiceOrderRec order, qint32 copyFlag, records::EmployeeRec from,
                                   records::EmployeeRec to, records::EpochSeconds start, records::EpochSeconds finish,
                                   QString &orderData, QString &message);
    QString ReleaseOrder(records::ServiceOrderRec order, records::EmployeeRec engineer, records::EpochSeconds start,
                         records::EpochSeconds finish, QString &orderData, QString &message);
    QString InterruptOrder(records::ServiceOrderRec order, qint32 number, qint32 flag);
    QString SetAppointment(records::ServiceOrderRec order, qint32 first, qint32 second, qint32 flag);
    QString RemoveAllEngineers(records::ServiceOrderRec order);
    QString RemoveOnlyHeaderEngineer(records::ServiceOrderRec order);
    QString TransferPlansToServiceOrder();

    // --- Planning writes on activities and planned activities ---
    QString RescheduleActivity(records::ActivityRec activity, records::EmployeeRec from, records::EmployeeRec to,
                               records::EpochSeconds start, records::EpochSeconds finish, QString &activityData,
                               QString &message);
    QString RescheduleActivityWithCopy(records::ActivityRec activity, records::EmployeeRec from,
                                       records::EmployeeRec to, records::EpochSeconds start,
                                       records::EpochSeconds finish, QString &activityData, QString &message);
    QString ReleaseActivity(records::ActivityRec activity, records::EmployeeRec engineer, records::EpochSeconds start,
                            records::EpochSeconds finish, QString &activityData, QString &message);
    QString RemoveEngineerForActivity(records::ActivityRec activity, const QString &engineer, QString &reply);
    QString ReschedulePlannedActivity(records::PlannedActivityRec plan, records::EpochSeconds start,
                                      records::EpochSeconds finish, QString &planData);
    QString ReschedulePlannedActivityWithDuration(records::PlannedActivityRec plan, records::EpochSeconds start,
                                                  records::EpochSeconds finish, QString &planData);

    // --- Readers of ERP records ---
    QString GetFullOrderDetails(records::ServiceOrderRec order, QString &orderData);
    QString GetFullActivityDetails(records::ActivityRec activity, QString &activityData);
    QString GetAllActivitiesDetails(records::ServiceOrderRec order, QString &activities);
    QString GetAllAssignmentsDetails(records::ServiceOrderRec order, QString &assignments);
    QString GetAllEngineerDetails(records::ServiceOrderRec order, QString &engineers);
    // The record texts alone (empty when the call did not run).
    QString GetFullOrderDetails(records::ServiceOrderRec order);
    QString GetAllActivitiesDetails(records::ServiceOrderRec order);
    QString GetAllAssignmentsDetails(records::ServiceOrderRec order);
    QString GetAllEngineerDetails(records::ServiceOrderRec order);

    // --- Readers of ERP parameters ---
    QString GetFirstDayOfWeek(qint32 &firstDay, qint32 &secondSetting);
    QString GetPlanningMethod(qint32 &method);
    QString GetParameterData(QString &parameters);
    QString GetMaximumInterruption(double &hours);
    QString GetLaborRateTimeUnit(QString &unit);

    // --- Capacity, overtime and progress figures ---
    QString GetActualCapacity(records::EmployeeRec engineer, records::EpochSeconds from, records::EpochSeconds to,
                              QString &capacity);
    QString GetActualCapacityPerWeek(records::EmployeeRec engineer, records::EpochSeconds from,
                                     records::EpochSeconds to, const QString &code, QString &capacity);
    QString GetActualWeeks(records::EpochSeconds from, records::EpochSeconds to, QString &weeks);
    QString GetStartOfFirstWeek(records::EpochSeconds from, records::EpochSeconds to, qint32 &first, qint32 &second);
    QString GetWeekNumbers(records::EpochSeconds date, qint32 &first, qint32 &second);
    QString GetCumulativeOrderDurationByWeek(const QString &first, const QString &second, records::EpochSeconds from,
                                             records::EpochSeconds to, double &orderHours, double &otherHours);
    QString GetCumulativePlansDurationByWeek(const QString &first, records::EpochSeconds from, records::EpochSeconds to,
                                             double &planHours, double &otherHours);
    QString GetOvertimeActualTime(records::EmployeeRec engineer, records::EpochSeconds from, records::EpochSeconds to,
                                  double &first, double &second, double &third);
    QString GetActivityProgress(records::ActivityRec activity, double &first, double &second);

    // --- Engineer efficiency ---
    QString GetEfficiencyFactorForServiceOrder(records::ServiceOrderRec order, qint32 &recommended, qint32 &assigned);
    QString GetEfficiencyFactorForServiceActivity(records::ActivityRec activity, qint32 &recommended, qint32 &assigned);

private:
    // A call text of the library's function with the company as its first argument.
    ErpCallText Call(const char *functionLiteral) const;
    // Sends the call unless it was refused; a refused call clears the last call's results.
    void Send(const ErpCallText &call);
    // The return value of the call just sent, or kNotRunReturnValue when it did not run or
    // failed (whatever the failed call's return value holds, an empty one would read as 0).
    QString Result() const;
    QString SendWithKey(const char *functionLiteral, const QString &key);
    QString SendCompanyOnly(const char *functionLiteral);
    QString SendPlanLines(const char *functionLiteral, const records::PlannedActivityRec &plan);
    // The text output of an order reader, whatever the call returned.
    using OrderReader = QString (CErpCommand::*)(records::ServiceOrderRec, QString &);
    QString OutputOf(OrderReader reader, records::ServiceOrderRec order);
    QString SendOrderReader(const char *functionLiteral, const records::ServiceOrderRec &order, int blanks,
                            QString &out);
    QString SendActivityReschedule(const char *functionLiteral, const records::ActivityRec &activity,
                                   const records::EmployeeRec &from, const records::EmployeeRec &to,
                                   records::EpochSeconds start, records::EpochSeconds finish, QString &activityData,
                                   QString &message);
    QString SendPlanReschedule(const char *functionLiteral, const records::PlannedActivityRec &plan,
                               records::EpochSeconds start, records::EpochSeconds finish, QString &planData);
    // Sends the call, reads the text outputs at the given argument positions and returns the result.
    QString SendReading(const ErpCallText &call, int index, QString &out);
    QString SendReading(const ErpCallText &call, int firstIndex, QString &first, int secondIndex, QString &second);
    // Output argument readers: a missing text keeps the given value, a missing number is 0. A
    // call that failed has no outputs.
    void ReadText(int index, QString &out);
    QString TokenText(int index);
    qint32 ReadInt(int index) { return records::TextToInt(TokenText(index)); }
    qint32 ReadLong(int index) { return records::TextToLong(TokenText(index)); }
    double ReadDouble(int index) { return records::TextToDouble(TokenText(index)); }

    std::unique_ptr<CReturnTokenizer> m_tokens;
    qint32 m_callTimeout = kCallTimeout;
    qint32 m_company = 0;
    MessageHook m_messageHook;
    BusyHook m_busyHook;
};

} // namespace vuvidovur::links

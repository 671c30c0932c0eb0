// Builders that write planning decisions into the ERP system and read what the board
// cannot take from its own database.

#include "vuvidovur/links/erpcalltext.h"
#include "vuvidovur/links/erpcommand.h"

namespace vuvidovur::links {

using namespace records;

namespace {
constexpr int kRecordBlanks = 399;
constexpr int kMessageBlanks = 131;
constexpr int kRemovalReplyBlanks = 99;
} // namespace

// --- Service orders ---

QString CErpCommand::RescheduleOrder(ServiceOrderRec order, EmployeeRec from, EmployeeRec to, EpochSeconds start,
                                     EpochSeconds finish, qint32 flag, QString &orderData, QString &message)
{
    Send(Call(".rescheduleorder(")
             .Text(order.orno)
             .Int(order.osta)
             .Spaced()
             .Text(from.emno)
             .Text(to.emno)
             .Int(start)
             .Int(finish)
             .Int(flag)
             .Spaced()
             .Output(kRecordBlanks)
             .Spaced()
             .Output(kMessageBlanks));
    ReadText(8, orderData);
    ReadText(9, message);
    return Result();
}

QString CErpCommand::RescheduleOrderForCopy(ServiceOrderRec order, qint32 copyFlag, EmployeeRec from, EmployeeRec to,
                                            EpochSeconds start, EpochSeconds finish, QString &orderData,
                                            QString &message)
{
    Send(Call(".rescheduleorderforcopy(")
             .Text(order.orno)
             .Text(copyFlag == 1 ? order.emno : QString())
             .Int(order.osta)
             .Spaced()
             .Text(from.emno)
             .Text(to.emno)
             .Int(start)
             .Int(finish)
             .Spaced()
             .Output(kRecordBlanks)
             .Spaced()
             .Output(kMessageBlanks));
    ReadText(8, orderData);
    ReadText(9, message);
    return Result();
}

QString CErpCommand::ReleaseOrder(ServiceOrderRec order, EmployeeRec engineer, EpochSeconds start,
                                  EpochSeconds finish, QString &orderData, QString &message)
{
    Send(Call(".releaseorder(")
             .Text(order.orno)
             .Int(order.osta)
             .Spaced()
             .Text(engineer.emno)
             .Int(start)
             .Int(finish)
             .Output(kRecordBlanks)
             .Spaced()
             .Output(kMessageBlanks));
    ReadText(6, orderData);
    ReadText(7, message);
    return Result();
}

QString CErpCommand::InterruptOrder(ServiceOrderRec order, qint32 number, qint32 flag)
{
    Send(Call(".interruptorder(").Text(order.orno).Int(number).Int(flag));
    return Result();
}

QString CErpCommand::SetAppointment(ServiceOrderRec order, qint32 first, qint32 second, qint32 flag)
{
    Send(Call(".setappointment(").Text(order.orno).Int(first).Int(second).Int(flag));
    return Result();
}

QString CErpCommand::RemoveAllEngineers(ServiceOrderRec order)
{
    return SendWithKey(".Remove.allengineers(", order.orno);
}

QString CErpCommand::RemoveOnlyHeaderEngineer(ServiceOrderRec order)
{
    return SendWithKey(".Remove.only.header.engineer(", order.orno);
}

QString CErpCommand::TransferPlansToServiceOrder()
{
    return SendCompanyOnly(".transfer.plans.to.service.order(");
}

// --- Activities and planned activities ---

QString CErpCommand::RescheduleActivity(ActivityRec activity, EmployeeRec from, EmployeeRec to, EpochSeconds start,
                                        EpochSeconds finish, QString &activityData, QString &message)
{
    return SendActivityReschedule(".rescheduleactivity(", activity, from, to, start, finish, activityData, message);
}

QString CErpCommand::RescheduleActivityWithCopy(ActivityRec activity, EmployeeRec from, EmployeeRec to,
                                                EpochSeconds start, EpochSeconds finish, QString &activityData,
                                                QString &message)
{
    return SendActivityReschedule(".rescheduleactivitywithcopy(", activity, from, to, start, finish, activityData,
                                  message);
}

QString CErpCommand::SendActivityReschedule(const char *functionLiteral, const ActivityRec &activity,
                                            const EmployeeRec &from, const EmployeeRec &to, EpochSeconds start,
                                            EpochSeconds finish, QString &activityData, QString &message)
{
    Send(Call(functionLiteral)
             .Text(activity.orno)
             .Spaced()
             .Int(activity.acln)
             .Int(activity.asln)
             .Int(activity.asta)
             .Text(from.emno)
             .Text(to.emno)
             .Int(start)
             .Int(finish)
             .Spaced()
             .Output(kRecordBlanks)
             .Spaced()
             .Output(kMessageBlanks));
    ReadText(9, activityData);
    ReadText(10, message);
    return Result();
}

QString CErpCommand::ReleaseActivity(ActivityRec activity, EmployeeRec engineer, EpochSeconds start,
                                     EpochSeconds finish, QString &activityData, QString &message)
{
    Send(Call(".releaseactivity(")
             .Text(activity.orno)
             .Int(activity.acln)
             .Int(activity.asln)
             .Int(activity.asta)
             .Text(engineer.emno)
             .Int(start)
             .Int(finish)
             .Output(kRecordBlanks)
             .Spaced()
             .Output(kMessageBlanks));
    ReadText(8, activityData);
    ReadText(9, message);
    return Result();
}

QString CErpCommand::RemoveEngineerForActivity(ActivityRec activity, const QString &engineer, QString &reply)
{
    Send(Call(".Remove.engineerforactivity(")
             .Text(activity.orno)
             .Int(activity.acln)
             .Int(activity.asln)
             .Text(engineer)
             .Output(kRemovalReplyBlanks));
    ReadText(5, reply);
    return Result();
}

QString CErpCommand::ReschedulePlannedActivity(PlannedActivityRec plan, EpochSeconds start, EpochSeconds finish,
                                               QString &planData)
{
    return SendPlanReschedule(".rescheduleplannedactivity(", plan, start, finish, planData);
}

QString CErpCommand::ReschedulePlannedActivityWithDuration(PlannedActivityRec plan, EpochSeconds start,
                                                           EpochSeconds finish, QString &planData)
{
    return SendPlanReschedule(".rescheduleplannedactivitywithduration(", plan, start, finish, planData);
}

QString CErpCommand::SendPlanReschedule(const char *functionLiteral, const PlannedActivityRec &plan,
                                        EpochSeconds start, EpochSeconds finish, QString &planData)
{
    Send(Call(functionLiteral)
             .Text(plan.ccfg)
             .Text(plan.crac)
             .Spaced()
             .Int(plan.aseq)
             .Int(plan.stat)
             .Int(start)
             .Int(finish)
             .Spaced()
             .Output(kRecordBlanks));
    ReadText(7, planData);
    return Result();
}

// --- Readers of ERP records ---

QString CErpCommand::SendOrderReader(const char *functionLiteral, const ServiceOrderRec &order, int blanks,
                                     QString &out)
{
    Send(Call(functionLiteral).Text(order.orno).Spaced().Output(blanks));
    ReadText(2, out);
    return Result();
}

QString CErpCommand::GetFullOrderDetails(ServiceOrderRec order, QString &orderData)
{
    return SendOrderReader(".Get.Full.Order.Details(", order, 99, orderData);
}

QString CErpCommand::GetFullActivityDetails(ActivityRec activity, QString &activityData)
{
    Send(Call(".Get.Full.Activity.Details(")
             .Text(activity.orno)
             .Spaced()
             .Int(activity.acln)
             .Int(activity.asln)
             .Output(kRecordBlanks));
    ReadText(4, activityData);
    return Result();
}

QString CErpCommand::GetAllActivitiesDetails(ServiceOrderRec order, QString &activities)
{
    return SendOrderReader(".Get.All.Activities.Details(", order, 999, activities);
}

QString CErpCommand::GetAllAssignmentsDetails(ServiceOrderRec order, QString &assignments)
{
    return SendOrderReader(".Get.All.Assignments.Details(", order, 999, assignments);
}

QString CErpCommand::GetAllEngineerDetails(ServiceOrderRec order, QString &engineers)
{
    return SendOrderReader(".get.all.engineer.details(", order, 599, engineers);
}

QString CErpCommand::GetFullOrderDetails(ServiceOrderRec order)
{
    QString orderData;
    GetFullOrderDetails(std::move(order), orderData);
    return orderData;
}

QString CErpCommand::GetAllActivitiesDetails(ServiceOrderRec order)
{
    QString activities;
    GetAllActivitiesDetails(std::move(order), activities);
    return activities;
}

QString CErpCommand::GetAllAssignmentsDetails(ServiceOrderRec order)
{
    QString assignments;
    GetAllAssignmentsDetails(std::move(order), assignments);
    return assignments;
}

QString CErpCommand::GetAllEngineerDetails(ServiceOrderRec order)
{
    QString engineers;
    GetAllEngineerDetails(std::move(order), engineers);
    return engineers;
}

// --- Readers of ERP parameters ---

QString CErpCommand::GetFirstDayOfWeek(qint32 &firstDay, qint32 &secondSetting)
{
    Send(Call(".get.firstday.week(").Int(0).Int(0));
    firstDay = ReadInt(1);
    secondSetting = ReadInt(2);
    return Result();
}

QString CErpCommand::GetPlanningMethod(qint32 &method)
{
    const QString result = SendCompanyOnly(".get.planning.method(");
    method = TextToLong(result);
    return result;
}

QString CErpCommand::GetParameterData(QString &parameters)
{
    Send(Call(".get.parameter.data(").Output(99));
    ReadText(1, parameters);
    return Result();
}

QString CErpCommand::GetMaximumInterruption(double &hours)
{
    const QString result = SendCompanyOnly(".get.maximum.interruption(");
    hours = TextToDouble(result);
    return result;
}

QString CErpCommand::GetLaborRateTimeUnit(QString &unit)
{
    Send(Call(".get.labor.rate.time.unit(").Output(9));
    ReadText(1, unit);
    return Result();
}

// --- Capacity, overtime and progress figures ---

QString CErpCommand::GetActualCapacity(EmployeeRec engineer, EpochSeconds from, EpochSeconds to, QString &capacity)
{
    Send(Call(".Get.Actual.Capacity(").Text(engineer.emno).Int(from).Int(to).Output(599));
    ReadText(4, capacity);
    return Result();
}

QString CErpCommand::GetActualCapacityPerWeek(EmployeeRec engineer, EpochSeconds from, EpochSeconds to,
                                              const QString &code, QString &capacity)
{
    Send(Call(".Get.Actual.CapacityPerWeek(").Text(engineer.emno).Int(from).Int(to).Text(code).Output(999));
    ReadText(5, capacity);
    return Result();
}

QString CErpCommand::GetActualWeeks(EpochSeconds from, EpochSeconds to, QString &weeks)
{
    Send(Call(".Get.Actual.Weeks(").Int(from).Int(to).Output(999));
    ReadText(3, weeks);
    return Result();
}

QString CErpCommand::GetStartOfFirstWeek(EpochSeconds from, EpochSeconds to, qint32 &first, qint32 &second)
{
    Send(Call(".Get.Start.Of.First.Week(").Int(from).Int(to).Output(14).Output(14));
    first = ReadLong(3);
    second = ReadLong(4);
    return Result();
}

QString CErpCommand::GetWeekNumbers(EpochSeconds date, qint32 &first, qint32 &second)
{
    // The only call without the company.
    Send(ErpCallText(".Get.Week.Numbers(").Int(date).Int(first).Int(second));
    first = ReadInt(1);
    second = ReadInt(2);
    return Result();
}

QString CErpCommand::GetCumulativeOrderDurationByWeek(const QString &first, const QString &second, EpochSeconds from,
                                                      EpochSeconds to, double &orderHours, double &otherHours)
{
    Send(Call(".Get.Cumulative.Order.Duration.ByWeek(")
             .Text(first)
             .Text(second)
             .Int(first.size())
             .Int(1)
             .Int(from)
             .Int(to)
             .Output(19)
             .Output(19));
    orderHours = TextToDouble(TrimTrailingBlanks(TokenText(7)));
    otherHours = TextToDouble(TrimTrailingBlanks(TokenText(8)));
    return Result();
}

QString CErpCommand::GetCumulativePlansDurationByWeek(const QString &first, EpochSeconds from, EpochSeconds to,
                                                      double &planHours, double &otherHours)
{
    Send(Call(".Get.Cumulative.Plans.Duration.ByWeek(")
             .Text(first)
             .Spaced()
             .Int(first.size())
             .Int(1)
             .Int(from)
             .Int(to)
             .Output(19)
             .Output(19));
    planHours = TextToDouble(TrimTrailingBlanks(TokenText(6)));
    otherHours = TextToDouble(TrimTrailingBlanks(TokenText(7)));
    return Result();
}

QString CErpCommand::GetOvertimeActualTime(EmployeeRec engineer, EpochSeconds from, EpochSeconds to, double &first,
                                           double &second, double &third)
{
    Send(Call(".get.overtime.actual.time(").Text(engineer.emno).Int(from).Int(to).Real(0.1).Real(0.1).Real(0.1));
    first = ReadDouble(4);
    second = ReadDouble(5);
    third = ReadDouble(6);
    return Result();
}

QString CErpCommand::GetActivityProgress(ActivityRec activity, double &first, double &second)
{
    Send(Call(".get.activity.progress(").Text(activity.orno).Int(activity.acln).Real(first).Real(second));
    first = ReadDouble(3);
    second = ReadDouble(4);
    return Result();
}

// --- Engineer efficiency ---

QString CErpCommand::GetEfficiencyFactorForServiceOrder(ServiceOrderRec order, qint32 &recommended,
                                                        qint32 &assigned)
{
    Send(Call(".get.efficiency.factor.for.service.order(").Text(order.orno).Int(0).Int(0));
    recommended = ReadLong(2);
    assigned = ReadInt(3);
    return Result();
}

QString CErpCommand::GetEfficiencyFactorForServiceActivity(ActivityRec activity, qint32 &recommended,
                                                           qint32 &assigned)
{
    Send(Call(".get.efficiency.factor.for.service.activity(").Text(activity.orno).Int(activity.acln).Int(0).Int(0));
    recommended = ReadLong(3);
    assigned = ReadInt(4);
    return Result();
}

} // namespace vuvidovur::links

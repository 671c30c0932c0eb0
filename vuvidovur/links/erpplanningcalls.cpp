// Builders that write planning decisions into the ERP system and read what the board
// cannot take from its own database.

#include "vuvidovur/links/erpcalltext.h"
#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/links/erpoutputs.h"

namespace vuvidovur::links {

using namespace records;

// Each builder names the argument positions at which its outputs come back in the returned
// call text (0 is the company); the output buffers' sizes are in erpoutputs.h.

// --- Service orders ---

QString CErpCommand::RescheduleOrder(ServiceOrderRec order, EmployeeRec from, EmployeeRec to, EpochSeconds start,
                                     EpochSeconds finish, qint32 flag, QString &orderData, QString &message)
{
    // Positions count the arguments that carry a value; Spaced() takes none. Here orno is 1, osta
    // 2, from 3, to 4, start 5, finish 6 and flag 7, so the two buffers sit at 8 and 9. An
    // argument added or removed before them shifts both, and the reader would then pick up a
    // neighbour's text.
    enum { kOrderData = 8, kMessage = 9 };
    // Of the records, only orno, osta and the two emno values are sent. They arrive by value, so
    // the caller's own order record stays as it was and the answer is found in orderData. When the
    // call did not run, orderData and message still hold what the caller passed in, so check the
    // returned text first.
    return SendReading(Call(".rescheduleorder(")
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
                           .Output(kMessageBlanks),
                       kOrderData, orderData, kMessage, message);
}

// Keeps the output positions of RescheduleOrder although the arguments differ: a second text comes
// in after orno and the flag after finish is gone, so seven values still precede the buffers.
QString CErpCommand::RescheduleOrderForCopy(ServiceOrderRec order, qint32 copyFlag, EmployeeRec from, EmployeeRec to,
                                            EpochSeconds start, EpochSeconds finish, QString &orderData,
                                            QString &message)
{
    enum { kOrderData = 8, kMessage = 9 };
    return SendReading(Call(".rescheduleorderforcopy(")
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
                           .Output(kMessageBlanks),
                       kOrderData, orderData, kMessage, message);
}

QString CErpCommand::ReleaseOrder(ServiceOrderRec order, EmployeeRec engineer, EpochSeconds start, EpochSeconds finish,
                                  QString &orderData, QString &message)
{
    // Five values come first: orno 1, osta 2, the engineer 3, start 4 and finish 5. One engineer
    // replaces the from and to pair and there is no flag, hence 6 and 7 instead of the 8 and 9 of
    // RescheduleOrder.
    enum { kOrderData = 6, kMessage = 7 };
    return SendReading(Call(".releaseorder(")
                           .Text(order.orno)
                           .Int(order.osta)
                           .Spaced()
                           .Text(engineer.emno)
                           .Int(start)
                           .Int(finish)
                           .Output(kRecordBlanks)
                           .Spaced()
                           .Output(kMessageBlanks),
                       kOrderData, orderData, kMessage, message);
}

// Has no output buffer, so the return value is the whole answer. Result() speaks for the call just
// sent and must be taken before another one goes out.
QString CErpCommand::InterruptOrder(ServiceOrderRec order, qint32 number, qint32 flag)
{
    Send(Call(".interruptorder(").Text(order.orno).Int(number).Int(flag));
    return Result();
}

// The three numbers take positions 2 to 4 in parameter order. All are qint32, so the compiler
// would not notice two of them being swapped.
QString CErpCommand::SetAppointment(ServiceOrderRec order, qint32 first, qint32 second, qint32 flag)
{
    Send(Call(".setappointment(").Text(order.orno).Int(first).Int(second).Int(flag));
    return Result();
}

QString CErpCommand::RemoveAllEngineers(ServiceOrderRec order)
{
    return SendWithKey(".Remove.allengineers(", order.orno);
}

// Differs from RemoveAllEngineers only in the function it names: both pass orno as the key and
// answer through the return value alone.
QString CErpCommand::RemoveOnlyHeaderEngineer(ServiceOrderRec order)
{
    return SendWithKey(".Remove.only.header.engineer(", order.orno);
}

// Takes no order or plan to narrow the transfer; the company is the only argument, so SetCompany
// must have been given the right one beforehand.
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

// Common body of the two activity reschedules. They differ only in the function name, so a change
// to the order or number of arguments here reaches both.
QString CErpCommand::SendActivityReschedule(const char *functionLiteral, const ActivityRec &activity,
                                            const EmployeeRec &from, const EmployeeRec &to, EpochSeconds start,
                                            EpochSeconds finish, QString &activityData, QString &message)
{
    // Eight values come first: orno 1, acln 2, asln 3, asta 4, from 5, to 6, start 7 and finish 8.
    enum { kActivityData = 9, kMessage = 10 };
    return SendReading(Call(functionLiteral)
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
                           .Output(kMessageBlanks),
                       kActivityData, activityData, kMessage, message);
}

QString CErpCommand::ReleaseActivity(ActivityRec activity, EmployeeRec engineer, EpochSeconds start,
                                     EpochSeconds finish, QString &activityData, QString &message)
{
    // A single engineer stands where the reschedule has from and to, so both buffers come one
    // position earlier than in SendActivityReschedule.
    enum { kActivityData = 8, kMessage = 9 };
    return SendReading(Call(".releaseactivity(")
                           .Text(activity.orno)
                           .Int(activity.acln)
                           .Int(activity.asln)
                           .Int(activity.asta)
                           .Text(engineer.emno)
                           .Int(start)
                           .Int(finish)
                           .Output(kRecordBlanks)
                           .Spaced()
                           .Output(kMessageBlanks),
                       kActivityData, activityData, kMessage, message);
}

// Takes the engineer as a bare text instead of an EmployeeRec and, unlike the release and the
// reschedules, does not send activity.asta. The reply is separate from the return value, and only
// the latter tells whether the call ran.
QString CErpCommand::RemoveEngineerForActivity(ActivityRec activity, const QString &engineer, QString &reply)
{
    enum { kReply = 5 };
    return SendReading(Call(".Remove.engineerforactivity(")
                           .Text(activity.orno)
                           .Int(activity.acln)
                           .Int(activity.asln)
                           .Text(engineer)
                           .Output(kRemovalReplyBlanks),
                       kReply, reply);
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

// Shared by both planned-activity reschedules, whose argument lists must therefore stay alike. No
// message buffer is sent, so the return value and planData are all the caller gets back.
QString CErpCommand::SendPlanReschedule(const char *functionLiteral, const PlannedActivityRec &plan, EpochSeconds start,
                                        EpochSeconds finish, QString &planData)
{
    // Before the record come ccfg 1, crac 2, aseq 3, stat 4, start 5 and finish 6.
    enum { kPlanData = 7 };
    return SendReading(Call(functionLiteral)
                           .Text(plan.ccfg)
                           .Text(plan.crac)
                           .Spaced()
                           .Int(plan.aseq)
                           .Int(plan.stat)
                           .Int(start)
                           .Int(finish)
                           .Spaced()
                           .Output(kRecordBlanks),
                       kPlanData, planData);
}

// --- Readers of ERP records ---

QString CErpCommand::SendOrderReader(const char *functionLiteral, const ServiceOrderRec &order, int blanks,
                                     QString &out)
{
    // With orno at 1 the buffer is at 2 for each order reader; blanks changes the room for the
    // answer, not its position.
    enum { kRecords = 2 };
    return SendReading(Call(functionLiteral).Text(order.orno).Spaced().Output(blanks), kRecords, out);
}

QString CErpCommand::GetFullOrderDetails(ServiceOrderRec order, QString &orderData)
{
    return SendOrderReader(".Get.Full.Order.Details(", order, kOrderDetailsBlanks, orderData);
}

QString CErpCommand::GetFullActivityDetails(ActivityRec activity, QString &activityData)
{
    enum { kActivityData = 4 };
    // Needs acln and asln beside orno and so cannot go through SendOrderReader; these three values
    // put the record at 4.
    return SendReading(Call(".Get.Full.Activity.Details(")
                           .Text(activity.orno)
                           .Spaced()
                           .Int(activity.acln)
                           .Int(activity.asln)
                           .Output(kRecordBlanks),
                       kActivityData, activityData);
}

// All activities come back in one text of a fixed buffer size, which is handed on whole; splitting
// it into records is left to the caller.
QString CErpCommand::GetAllActivitiesDetails(ServiceOrderRec order, QString &activities)
{
    return SendOrderReader(".Get.All.Activities.Details(", order, kListBlanks, activities);
}

QString CErpCommand::GetAllAssignmentsDetails(ServiceOrderRec order, QString &assignments)
{
    return SendOrderReader(".Get.All.Assignments.Details(", order, kListBlanks, assignments);
}

QString CErpCommand::GetAllEngineerDetails(ServiceOrderRec order, QString &engineers)
{
    return SendOrderReader(".get.all.engineer.details(", order, kEngineerListBlanks, engineers);
}

// Runs a two-argument reader through a member pointer and drops its return value. A caller that
// must tell a failed call from an order with nothing to list needs the two-argument form.
QString CErpCommand::OutputOf(OrderReader reader, ServiceOrderRec order)
{
    // Must start empty: a call that did not run leaves its text output untouched, and this is what
    // makes the result empty then.
    QString out;
    (this->*reader)(std::move(order), out);
    return out;
}

// The name is overloaded, and the OrderReader parameter type selects the two-argument reader, so
// this function does not call itself. The same holds for the three overloads below.
QString CErpCommand::GetFullOrderDetails(ServiceOrderRec order)
{
    return OutputOf(&CErpCommand::GetFullOrderDetails, std::move(order));
}

QString CErpCommand::GetAllActivitiesDetails(ServiceOrderRec order)
{
    return OutputOf(&CErpCommand::GetAllActivitiesDetails, std::move(order));
}

QString CErpCommand::GetAllAssignmentsDetails(ServiceOrderRec order)
{
    return OutputOf(&CErpCommand::GetAllAssignmentsDetails, std::move(order));
}

QString CErpCommand::GetAllEngineerDetails(ServiceOrderRec order)
{
    return OutputOf(&CErpCommand::GetAllEngineerDetails, std::move(order));
}

// --- Readers of ERP parameters ---

QString CErpCommand::GetFirstDayOfWeek(qint32 &firstDay, qint32 &secondSetting)
{
    // The placeholders only reserve positions 1 and 2; the values that firstDay and secondSetting
    // hold on entry are not sent. A missing number reads as 0, so a 0 means something only after
    // the returned text has been checked.
    Send(Call(".get.firstday.week(").Int(kNumberPlace).Int(kNumberPlace));
    enum { kFirstDay = 1, kSecondSetting = 2 };
    firstDay = ReadInt(kFirstDay);
    secondSetting = ReadInt(kSecondSetting);
    return Result();
}

QString CErpCommand::GetPlanningMethod(qint32 &method)
{
    const QString result = SendCompanyOnly(".get.planning.method(");
    // The method is the return value itself, so nothing is read by position. After a call that did
    // not run, it is converted from kNotRunReturnValue and becomes -1, not the 0 of an output
    // argument.
    method = TextToLong(result);
    return result;
}

QString CErpCommand::GetParameterData(QString &parameters)
{
    enum { kParameters = 1 };
    return SendReading(Call(".get.parameter.data(").Output(kParameterBlanks), kParameters, parameters);
}

QString CErpCommand::GetMaximumInterruption(double &hours)
{
    // As in GetPlanningMethod, the figure is the return value. The hours and the returned text are
    // two forms of one answer, and -1 hours marks a call that did not run.
    const QString result = SendCompanyOnly(".get.maximum.interruption(");
    hours = TextToDouble(result);
    return result;
}

QString CErpCommand::GetLaborRateTimeUnit(QString &unit)
{
    enum { kUnit = 1 };
    // The unit is a text output and keeps its earlier content when the call did not run, so an old
    // unit can remain in it.
    return SendReading(Call(".get.labor.rate.time.unit(").Output(kTimeUnitBlanks), kUnit, unit);
}

// --- Capacity, overtime and progress figures ---

QString CErpCommand::GetActualCapacity(EmployeeRec engineer, EpochSeconds from, EpochSeconds to, QString &capacity)
{
    enum { kCapacity = 4 };
    return SendReading(Call(".Get.Actual.Capacity(").Text(engineer.emno).Int(from).Int(to).Output(kCapacityBlanks),
                       kCapacity, capacity);
}

QString CErpCommand::GetActualCapacityPerWeek(EmployeeRec engineer, EpochSeconds from, EpochSeconds to,
                                              const QString &code, QString &capacity)
{
    // The code at position 4 pushes the buffer to 5, one further than in GetActualCapacity. The
    // buffer is also the larger list size, 999 against 599.
    enum { kCapacity = 5 };
    return SendReading(
        Call(".Get.Actual.CapacityPerWeek(").Text(engineer.emno).Int(from).Int(to).Text(code).Output(kListBlanks),
        kCapacity, capacity);
}

QString CErpCommand::GetActualWeeks(EpochSeconds from, EpochSeconds to, QString &weeks)
{
    // No engineer or order is sent, so from is already 1 and to is 2.
    enum { kWeeks = 3 };
    return SendReading(Call(".Get.Actual.Weeks(").Int(from).Int(to).Output(kListBlanks), kWeeks, weeks);
}

QString CErpCommand::GetStartOfFirstWeek(EpochSeconds from, EpochSeconds to, qint32 &first, qint32 &second)
{
    Send(Call(".Get.Start.Of.First.Week(").Int(from).Int(to).Output(kWeekStartBlanks).Output(kWeekStartBlanks));
    enum { kFirst = 3, kSecond = 4 };
    // Both starts travel in text buffers although the caller receives integers; the conversion
    // happens here, and a missing one becomes 0.
    first = ReadLong(kFirst);
    second = ReadLong(kSecond);
    return Result();
}

QString CErpCommand::GetWeekNumbers(EpochSeconds date, qint32 &first, qint32 &second)
{
    // The only call without the company.
    Send(ErpCallText(".Get.Week.Numbers(").Int(date).Int(first).Int(second));
    // Without the company the date is position 0, so the outputs are at 1 and 2; a text begun with
    // Call() would put them at 2 and 3. The call also sends the incoming values of first and
    // second, so the caller must set both beforehand even though they are overwritten here.
    enum { kFirst = 1, kSecond = 2 };
    first = ReadInt(kFirst);
    second = ReadInt(kSecond);
    return Result();
}

QString CErpCommand::GetCumulativeOrderDurationByWeek(const QString &first, const QString &second, EpochSeconds from,
                                                      EpochSeconds to, double &orderHours, double &otherHours)
{
    // The length at position 3 belongs to the text at position 1 and is counted as QString counts,
    // in UTF-16 units: "AB12" gives 4. No length is sent for second. After it come kOneSelection
    // 4, from 5 and to 6, which leaves 7 and 8 for the hours.
    Send(Call(".Get.Cumulative.Order.Duration.ByWeek(")
             .Text(first)
             .Text(second)
             .Int(first.size())
             .Int(kOneSelection)
             .Int(from)
             .Int(to)
             .Output(kHoursBlanks)
             .Output(kHoursBlanks));
    enum { kOrderHours = 7, kOtherHours = 8 };
    // The hours come back in text buffers that can end in blanks, so these are cut before the
    // conversion; ReadDouble would convert the text untrimmed.
    orderHours = TextToDouble(TrimTrailingBlanks(TokenText(kOrderHours)));
    otherHours = TextToDouble(TrimTrailingBlanks(TokenText(kOtherHours)));
    return Result();
}

QString CErpCommand::GetCumulativePlansDurationByWeek(const QString &first, EpochSeconds from, EpochSeconds to,
                                                      double &planHours, double &otherHours)
{
    // One selection text instead of two moves each later argument down by one against the order
    // version: the length is 2, kOneSelection 3, from 4, to 5, and the hours 6 and 7.
    Send(Call(".Get.Cumulative.Plans.Duration.ByWeek(")
             .Text(first)
             .Spaced()
             .Int(first.size())
             .Int(kOneSelection)
             .Int(from)
             .Int(to)
             .Output(kHoursBlanks)
             .Output(kHoursBlanks));
    enum { kPlanHours = 6, kOtherHours = 7 };
    planHours = TextToDouble(TrimTrailingBlanks(TokenText(kPlanHours)));
    otherHours = TextToDouble(TrimTrailingBlanks(TokenText(kOtherHours)));
    return Result();
}

QString CErpCommand::GetOvertimeActualTime(EmployeeRec engineer, EpochSeconds from, EpochSeconds to, double &first,
                                           double &second, double &third)
{
    // The three placeholders are sent as reals, not as text buffers, so the answers are read with
    // ReadDouble and no trimming. The caller's incoming values are not sent.
    Send(Call(".get.overtime.actual.time(")
             .Text(engineer.emno)
             .Int(from)
             .Int(to)
             .Real(kRealPlace)
             .Real(kRealPlace)
             .Real(kRealPlace));
    enum { kFirst = 4, kSecond = 5, kThird = 6 };
    first = ReadDouble(kFirst);
    second = ReadDouble(kSecond);
    third = ReadDouble(kThird);
    return Result();
}

QString CErpCommand::GetActivityProgress(ActivityRec activity, double &first, double &second)
{
    // Sends the caller's own first and second where the overtime reader sends kRealPlace, so both
    // must be set before the call. Afterwards they hold the answer, or 0 when the call did not
    // run. Only orno and acln select the activity; asln is not sent.
    Send(Call(".get.activity.progress(").Text(activity.orno).Int(activity.acln).Real(first).Real(second));
    enum { kFirst = 3, kSecond = 4 };
    first = ReadDouble(kFirst);
    second = ReadDouble(kSecond);
    return Result();
}

// --- Engineer efficiency ---

QString CErpCommand::GetEfficiencyFactorForServiceOrder(ServiceOrderRec order, qint32 &recommended, qint32 &assigned)
{
    Send(Call(".get.efficiency.factor.for.service.order(").Text(order.orno).Int(kNumberPlace).Int(kNumberPlace));
    enum { kRecommended = 2, kAssigned = 3 };
    // The two factors go through different converters, ReadLong and ReadInt, although both end in
    // a qint32; the activity version pairs them in the same way.
    recommended = ReadLong(kRecommended);
    assigned = ReadInt(kAssigned);
    return Result();
}

QString CErpCommand::GetEfficiencyFactorForServiceActivity(ActivityRec activity, qint32 &recommended, qint32 &assigned)
{
    Send(Call(".get.efficiency.factor.for.service.activity(")
             .Text(activity.orno)
             .Int(activity.acln)
             .Int(kNumberPlace)
             .Int(kNumberPlace));
    // The extra acln at position 2 moves both factors one further than in the service order
    // version. Both become 0 when the call did not run, so the returned text decides whether a 0
    // is a real factor.
    enum { kRecommended = 3, kAssigned = 4 };
    recommended = ReadLong(kRecommended);
    assigned = ReadInt(kAssigned);
    return Result();
}

} // namespace vuvidovur::links

// Builders that open sessions of the ERP client on a record, or without one.

#include "vuvidovur/links/erpcalltext.h"
#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/links/erpoutputs.h"

namespace vuvidovur::links {

using namespace records;

// Differs from ShowGlobalSrp only in the function literal; both leave the order and the output to
// SendOrderReader.
QString CErpCommand::ShowOrderDetails(ServiceOrderRec order, QString &orderData)
{
    return SendOrderReader(".show.order.details(", order, kOrderRecordBlanks, orderData);
}

QString CErpCommand::ShowActivityDetails(ActivityRec activity, QString &activityData)
{
    // The position of the output among the arguments: the company is 0, orno 1, acln 2, asln 3, so
    // the record comes back in 4. An argument added before Output moves it, and this number must
    // follow.
    enum { kActivityData = 4 };
    return SendReading(
        Call(".show.activity.details(").Text(activity.orno).Int(activity.acln).Int(activity.asln).Output(kRecordBlanks),
        kActivityData, activityData);
}

QString CErpCommand::ShowPlannedActivityDetails(PlannedActivityRec plan, QString &planData)
{
    // Again 4, after ccfg 1, crac 2 and aseq 3; Spaced() takes no place in the count.
    enum { kPlanData = 4 };
    return SendReading(Call(".show.planned.activity.details(")
                           .Text(plan.ccfg)
                           .Text(plan.crac)
                           .Int(plan.aseq)
                           .Spaced()
                           .Output(kRecordBlanks),
                       kPlanData, planData);
}

QString CErpCommand::ShowGlobalSrp(ServiceOrderRec order, QString &orderData)
{
    return SendOrderReader(".show.GSRP(", order, kOrderRecordBlanks, orderData);
}

// The pattern for calls with a single key: only orno is passed on, and the other fields of the
// record play no part.
QString CErpCommand::ShowOrders(ServiceOrderRec order)
{
    return SendWithKey(".show.orders(", order.orno);
}

// Takes an activity but passes only its orno, so acln and asln do not narrow the call.
QString CErpCommand::ShowActivities(ActivityRec activity)
{
    return SendWithKey(".show.activities(", activity.orno);
}

// From here to ShowActualOtherLines the six methods differ only in the literal: estimated or
// actual, for material, labor or other lines, each with orno as the key.
QString CErpCommand::ShowEstimatedMaterialLines(ServiceOrderRec order)
{
    return SendWithKey(".show.estimated.materiallines(", order.orno);
}

QString CErpCommand::ShowActualMaterialLines(ServiceOrderRec order)
{
    return SendWithKey(".show.actual.materiallines(", order.orno);
}

QString CErpCommand::ShowEstimatedLaborLines(ServiceOrderRec order)
{
    return SendWithKey(".show.estimated.laborlines(", order.orno);
}

QString CErpCommand::ShowActualLaborLines(ServiceOrderRec order)
{
    return SendWithKey(".show.actual.laborlines(", order.orno);
}

QString CErpCommand::ShowEstimatedOtherLines(ServiceOrderRec order)
{
    return SendWithKey(".show.estimated.otherlines(", order.orno);
}

QString CErpCommand::ShowActualOtherLines(ServiceOrderRec order)
{
    return SendWithKey(".show.actual.otherlines(", order.orno);
}

// A planned activity is identified by three fields, so this method and the next two use
// SendPlanLines instead of SendWithKey.
QString CErpCommand::ShowPlannedMaterialLines(PlannedActivityRec plan)
{
    return SendPlanLines(".show.tsspc2510(", plan);
}

QString CErpCommand::ShowPlannedLaborLines(PlannedActivityRec plan)
{
    return SendPlanLines(".show.tsspc2511(", plan);
}

QString CErpCommand::ShowPlannedOtherLines(PlannedActivityRec plan)
{
    return SendPlanLines(".show.tsspc2512(", plan);
}

QString CErpCommand::SendPlanLines(const char *functionLiteral, const PlannedActivityRec &plan)
{
    // Spaced() stands before crac here but before the output in ShowPlannedActivityDetails, so
    // neither chain can simply be copied over the other.
    Send(Call(functionLiteral).Text(plan.ccfg).Spaced().Text(plan.crac).Int(plan.aseq));
    return Result();
}

QString CErpCommand::ShowOrderEngineers(ServiceOrderRec order)
{
    return SendWithKey(".show.orderengineers(", order.orno);
}

QString CErpCommand::ShowHoursAccounting(ServiceOrderRec order)
{
    return SendWithKey(".show.hoursaccounting(", order.orno);
}

// Calls another client function than ShowHoursAccounting, with emno as the key instead of orno.
QString CErpCommand::ShowHoursAccountingByEmployee(EmployeeRec engineer)
{
    return SendWithKey(".show.hoursaccounting.by.emno(", engineer.emno);
}

QString CErpCommand::ShowEngineerDetails(EmployeeRec engineer)
{
    return SendWithKey(".show.engineer.details(", engineer.emno);
}

QString CErpCommand::ShowSkillsByEngineer(EmployeeRec engineer)
{
    return SendWithKey(".show.skills.by.engineer(", engineer.emno);
}

QString CErpCommand::ShowConfigurationDetails(ConfigurationRec configuration)
{
    return SendWithKey(".show.configuration.details(", configuration.ccfg);
}

QString CErpCommand::ShowObjects(ConfigurationRec configuration)
{
    return SendWithKey(".show.objects(", configuration.ccfg);
}

// The key has two texts and a number, more than SendWithKey is given elsewhere, so the call is
// built here in the order ccfg, crob, oseq.
QString CErpCommand::ShowConfigurationSession(ObjectRec object)
{
    Send(Call(".show.tscfg2100(").Text(object.ccfg).Text(object.crob).Int(object.oseq));
    return Result();
}

// This method and those after it take no record; the literal is all they hand to SendCompanyOnly.
QString CErpCommand::ShowCallSession()
{
    return SendCompanyOnly(".show.tsclm1100(");
}

QString CErpCommand::ShowPlannedActivitiesSession()
{
    return SendCompanyOnly(".show.tsspc2500(");
}

QString CErpCommand::ShowDetailSrp()
{
    return SendCompanyOnly(".show.DSRP(");
}

// The literal is part of the text sent to the client, so its spelling counts and need not match
// the method's name.
QString CErpCommand::StartCalendars()
{
    return SendCompanyOnly(".start.calenders(");
}

QString CErpCommand::StartZrmBrowser()
{
    return SendCompanyOnly(".start.zrm.browser(");
}

} // namespace vuvidovur::links

// The shared steps of the planning actions: reading the ERP's answer, writing what it
// accepted, reporting local writes that fail, and the actions that need nothing more.

#include "vuvidovur/actions/planningactions.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/keyrecords.h"
#include "vuvidovur/records/conversions.h"

#include <algorithm>

namespace vuvidovur::actions {

using namespace records;
using database::CVuvidovurDb;
using database::CVuvidovurDoc;

// Placeholders are filled from left to right, one value each. Surplus values are dropped and
// surplus placeholders stay in the text. With "%s: %s" and the values "a%s" and "b", the first
// replacement sets from to 3, past the inserted text, so the next search finds the placeholder at
// 5 and the result is "a%s: b".
QString FillDesignText(QString pattern, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = pattern.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        pattern.replace(at, 2, value);
        from = at + value.size(); // a value is never read as a placeholder
    }
    return pattern;
}

// Only references are kept, so the document, the user interface object and the busy flag must
// outlive this object.
PlanningActions::PlanningActions(CVuvidovurDoc &document, ActionUi &ui, int &busyFlag)
    : m_doc(document)
    , m_ui(ui)
    , m_busy(busyFlag)
{
}

bool PlanningActions::Accepted(const QString &status, std::initializer_list<long> codes)
{
    // A call that did not run answers CErpCommand::kNotRunReturnValue, which no caller accepts.
    const long value = TextToLong(status);
    return std::find(codes.begin(), codes.end(), value) != codes.end();
}

ActionResult PlanningActions::Refused(int textId)
{
    m_ui.Tell(Text(textId), ActionUi::Warning);
    return {Outcome::Refused, {}};
}

ActionResult PlanningActions::UnreadableAnswer(const QString &orno)
{
    m_ui.Tell(FillDesignText(Text(text::UnreadableErpAnswer), {orno}), ActionUi::Warning);
    return {Outcome::Refused, {}};
}

// The write holds only if the row still matches asRead, so callers must pass the record as it was
// before the ERP's answer was read over it. A result other than Applied or ChangedSinceRead gives
// false, which callers hand to Written.
bool PlanningActions::WriteOrder(const ServiceOrderRec &fromErp, const ServiceOrderRec &asRead)
{
    using Result = CVuvidovurDb::ChangeResult;
    const Result result = m_doc.m_db.Update(fromErp, asRead);
    if (result == Result::ChangedSinceRead) {
        // Another board changed the order since it was read; the answer in hand may be older
        // than that change, so the ERP's present record is what the row takes.
        return m_doc.RefreshOrderFromErp(fromErp);
    }
    return result == Result::Applied;
}

bool PlanningActions::WriteActivity(const ActivityRec &fromErp, const ActivityRec &asRead)
{
    using Result = CVuvidovurDb::ChangeResult;
    const Result result = m_doc.m_db.Update(fromErp, asRead);
    if (result == Result::ChangedSinceRead)
        return m_doc.RefreshActivityFromErp(fromErp);
    return result == Result::Applied;
}

void PlanningActions::CompleteQueueOrder(ServiceOrderRec &order)
{
    order.preferredEngineerName.clear(); // chosen anew from the names read
    m_doc.m_db.LoadAssignedOrder(order);
}

// An empty result means the record now holds the ERP's values and the action goes on; with a value
// the caller must return it at once. A missing answer still ends as Done, because the ERP has
// already made the change, but it carries no board changes.
template<typename Rec>
std::optional<ActionResult> PlanningActions::ReadBack(Rec &record, const std::optional<QString> &answer)
{
    if (!answer) {
        Written(false, record.orno);
        return ActionResult{Outcome::Done, {}};
    }
    if (!record.Parse(*answer))
        return UnreadableAnswer(record.orno);
    return std::nullopt;
}

std::optional<ActionResult> PlanningActions::ReadBackOrder(ServiceOrderRec &order)
{
    return ReadBack(order, m_doc.ErpReply(m_doc.m_erp.GetFullOrderDetails(order), order.orno));
}

std::optional<ActionResult> PlanningActions::ReadBackActivity(ActivityRec &activity)
{
    QString data;
    m_doc.m_erp.GetFullActivityDetails(activity, data);
    return ReadBack(activity, m_doc.ErpReply(data, activity.orno));
}

// Success leaves an earlier mark in place; only ReadMarkedOrdersAgain takes marks away. An empty
// order number is reported but not marked, since there would be no key to read the order by.
void PlanningActions::Written(bool ok, const QString &orno)
{
    if (ok)
        return;
    const QString message = FillDesignText(Text(text::LocalWriteFailed), {orno});
    m_doc.m_strStatusText = message;
    m_doc.m_db.ErrorLogFile().Append(QStringLiteral("PlanningActions"), message);
    if (!orno.isEmpty())
        m_ordersToReadAgain.insert(orno);
}

bool PlanningActions::SaveOrderFromErp(const ServiceOrderRec &order)
{
    // The result is held in a variable so that the assignment lines are saved even when saving the
    // activities failed.
    const bool activities = m_doc.SaveOrderActivitiesFromErp(order);
    return m_doc.SaveOrderAssignmentsFromErp(order) && activities;
}

QStringList PlanningActions::OrdersToReadAgain() const
{
    return QStringList(m_ordersToReadAgain.begin(), m_ordersToReadAgain.end());
}

void PlanningActions::ReadMarkedOrdersAgain()
{
    // The loop runs over a copy because erasing from the set while iterating it directly would
    // invalidate the iterator in use.
    const QStringList marked = OrdersToReadAgain();
    for (const QString &orno : marked) {
        ServiceOrderRec order;
        order.orno = orno;
        bool ok = m_doc.RefreshOrderFromErp(order);
        // The call stands before && so that it runs even after a failed refresh; the order then
        // stays marked for the next round.
        ok = SaveOrderFromErp(order) && ok;
        if (ok)
            m_ordersToReadAgain.erase(orno);
    }
}

bool PlanningActions::TakeOrderFromErp(const QString &orno)
{
    const ServiceOrderRec order = OrderOf(orno);
    bool ok = m_doc.RefreshOrderFromErp(order);
    ok = SaveOrderFromErp(order) && ok;
    ok = m_doc.SaveOrderEngineersFromErp(order) && ok;
    Written(ok, orno);
    return ok;
}

std::optional<ServiceOrderRec> PlanningActions::TakeAssistantOrder(const QString &orno)
{
    // The result is not needed here: a failure has already been reported and marked through
    // Written, and the order is still returned if the database holds it.
    TakeOrderFromErp(orno);
    ServiceOrderRec order = OrderOf(orno);
    if (!m_doc.m_db.GetOrder(order))
        return std::nullopt;
    return order;
}

std::optional<ActivityRec> PlanningActions::TakeAssistantActivity(const links::AssistantAnswer &answer)
{
    TakeOrderFromErp(answer.order);
    ActivityRec activity;
    activity.orno = answer.order;
    activity.acln = answer.line;
    if (!m_doc.m_db.LoadActivity(activity))
        return std::nullopt;
    // The assistant's engineer and times are set after the load, so they stand whatever the load
    // put into these fields.
    activity.assignmentEmno = answer.engineer;
    activity.assignmentPstm = answer.start;
    activity.assignmentPftm = answer.finish;
    return activity;
}

ActionResult PlanningActions::Transfer()
{
    const BusyScope busy(m_busy);
    // Only status 0 counts as accepted. Done comes back without board changes, so the transfer
    // itself alters nothing on the chart or in the queue.
    if (!Accepted(m_doc.m_erp.TransferPlansToServiceOrder(), {0}))
        return Refused(text::TransferRefused);
    // The orders the ERP makes reach the planning database through the data copy.
    return {Outcome::Done, {}};
}

} // namespace vuvidovur::actions

/*
 * Writes one placement into the ERP by building the text of a planning function call and running
 * it on the store opened at construction. The company number is read once there and leads the
 * arguments of each call. A refusal comes back as text, and an empty text means success.
 */
#include "assistant/erpplanner.h"

#include "erp/calltext.h"

namespace assistant {
namespace {

constexpr int kCallTimeoutMs = 60000;

QString text(const QString &value)
{
    return erp::quoteArgument(value);
}

} // namespace

// m_runner is built from m_store and m_sessions, so both have to stay declared before it in the
// class.
ErpPlanner::ErpPlanner(const QString &storePath) : m_store(storePath), m_runner(m_store, m_sessions)
{
    const auto parameters = m_store.select(erp::table::serviceParameters());
    if (parameters.empty())
        throw erp::StoreError("the ERP store holds no service parameters");
    m_company = parameters.front().integer(QStringLiteral("comp"));
}

QString ErpPlanner::plan(const WorkItem &item, const Placement &placement)
{
    const QString start = QString::number(placement.time.start), finish = QString::number(placement.time.finish);
    const QString empty = text(QString());
    // Arguments are positional and the two functions differ: an activity passes its line and
    // assignment line before the status, an order has an extra 0 after the finish.
    QStringList arguments{QString::number(m_company), text(item.order)};
    if (item.isOrder()) {
        arguments << QString::number(item.status) << text(item.engineer) << text(placement.engineer) << start << finish
                  << QStringLiteral("0") << empty << empty;
    } else {
        arguments << QString::number(item.line) << QString::number(item.assignmentLine) << QString::number(item.status)
                  << text(item.engineer) << text(placement.engineer) << start << finish << empty << empty;
    }
    const QString function = item.isOrder() ? QStringLiteral("rescheduleorder") : QStringLiteral("rescheduleactivity");
    const QString call = erp::kPlanningCallPrefix + u'.' + function + u'(' + arguments.join(QLatin1Char(',')) + u')';
    const erp::CallResult result = m_runner.run(erp::kPlanningLibrary, call, kCallTimeoutMs);
    if (result.status != erp::CallDone)
        return QStringLiteral("The ERP refused the call (status %1)").arg(result.status);
    // A completed call can still be a refusal: anything but "0" counts as one, an empty return
    // value included.
    if (result.returnValue.trimmed() != QLatin1String("0"))
        return QStringLiteral("The ERP refused the planning (%1)").arg(result.returnValue.trimmed());
    return {};
}

} // namespace assistant

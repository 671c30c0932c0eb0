/*
 * Fills a planned activity from an ERP text record or a bound row, and finds or replaces
 * activities in a list by their three-part key. Both fills hand a table of member pointers to
 * shared helpers: the text table works by position, the row table by column name.
 */
#include "vuvidovur/records/plannedactivity.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/records/memberfields.h"

namespace vuvidovur::records {

using R = PlannedActivityRec;

bool PlannedActivityRec::Parse(const QString &text)
{
    const QString content = text.trimmed();
    // Without this return, a blank text would have each listed field handled as an empty token.
    if (content.isEmpty())
        return true;
    // The order here is the record's field order, not the struct's: psct and pfct precede lfct.
    // Swapping two members of one type still compiles but exchanges their values.
    return ParseMembers<R>(*this, content, CFieldTokenizer::ErpDelimiters(),
                    {&R::ccfg, &R::crac, &R::aseq, &R::dsca, &R::cagr, &R::cstp, &R::cwoc, &R::crob,
                     &R::oseq, &R::esct, &R::psct, &R::pfct, &R::lfct, &R::adur, &R::skla, &R::sklb,
                     &R::sklc, &R::appo, &R::stat, &R::orno, &R::acln, &R::asta});
}

void PlannedActivityRec::FillFromBinding(const odbc::BoundRow &row)
{
    FillMembers<R>(*this, row,
                   {{"ccfg", &R::ccfg}, {"crac", &R::crac}, {"aseq", &R::aseq}, {"dsca", &R::dsca}, {"cagr", &R::cagr},
                    {"cstp", &R::cstp}, {"cwoc", &R::cwoc}, {"crob", &R::crob}, {"oseq", &R::oseq}, {"esct", &R::esct},
                    {"lfct", &R::lfct}, {"psct", &R::psct}, {"pfct", &R::pfct}, {"adur", &R::adur}, {"trtm", &R::trtm},
                    {"skla", &R::skla}, {"sklb", &R::sklb}, {"sklc", &R::sklc}, {"orno", &R::orno}, {"acln", &R::acln},
                    {"stat", &R::stat}, {"appo", &R::appo}, {"asta", &R::asta}});
}

bool CPlannedActivityList::Find(PlannedActivityRec &plannedActivity)
{
    // The trimmed key is kept aside because FindCopy overwrites the argument with the stored
    // element, blanks included.
    const QString ccfg = TrimTrailingBlanks(plannedActivity.ccfg);
    const QString crac = TrimTrailingBlanks(plannedActivity.crac);
    const qint32 aseq = plannedActivity.aseq;
    const bool found = FindCopy(
        [&](const R &item) {
            return item.aseq == aseq && TrimTrailingBlanks(item.ccfg) == ccfg && TrimTrailingBlanks(item.crac) == crac;
        },
        plannedActivity);
    if (found) {
        plannedActivity.ccfg = ccfg;
        plannedActivity.crac = crac;
    }
    return found;
}

bool CPlannedActivityList::Replace(const PlannedActivityRec &key, const PlannedActivityRec &plannedActivity)
{
    // Only the key argument selects the element, so the new record may carry a different key.
    return ReplaceFirst([&](const R &item) { return item.IsSameKey(key); }, plannedActivity);
}

} // namespace vuvidovur::records

/*
 * Fills the reference records from bound rows and looks some of them up in their lists. Each fill
 * pairs column names with members, and the member's type selects how the column is read. The Find
 * methods walk with the list's shared cursor, so calling one in the middle of a GetFirst/GetNext
 * walk of the same list disturbs that walk. FindInRange is const and iterates without the cursor.
 */
#include "vuvidovur/records/reference.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/memberfields.h"

namespace vuvidovur::records {

void ConfigurationRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = ConfigurationRec;
    FillMembers<R>(*this, row,
                   {{"ccfg", &R::ccfg},
                    {"dsca", &R::dsca},
                    {"cadr", &R::cadr},
                    {"cwoc", &R::cwoc},
                    {"csar", &R::csar},
                    {"teca", &R::teca},
                    {"tecb", &R::tecb},
                    {"cusc", &R::cusc},
                    {"czon", &R::czon},
                    {"dist", &R::dist},
                    {"trti", &R::trti},
                    {"ccal", &R::ccal},
                    {"ofbp", &R::ofbp}});
}

int CConfigurationList::Find(const QString &ccfg)
{
    // The index counts from the head and fits GetAt, but inserting or removing an earlier element
    // makes it stale.
    return FindIndex([&](const ConfigurationRec &item) { return item.ccfg == ccfg; });
}

void ObjectRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = ObjectRec;
    FillMembers<R>(*this, row,
                   {{"ccfg", &R::ccfg},
                    {"crob", &R::crob},
                    {"oseq", &R::oseq},
                    {"dsca", &R::dsca},
                    {"emno", &R::emno},
                    {"cusc", &R::cusc},
                    {"manu", &R::manu},
                    {"ccal", &R::ccal},
                    {"cdel", &R::cdel}});
}

void ServiceCenterRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = ServiceCenterRec;
    FillMembers<R>(*this, row, {{"cwoc", &R::cwoc}, {"dsca", &R::dsca}, {"wctp", &R::wctp}, {"cmwc", &R::cmwc}});
    // This must follow FillMembers, which would overwrite the blank with the empty text it gives
    // for a status that is not OK. Other such statuses keep the empty text.
    if (row.status("cmwc") == odbc::FieldStatus::Null)
        cmwc = QStringLiteral(" ");
}

bool CServiceCenterList::Find(ServiceCenterRec &center)
{
    const QString cwoc = TrimTrailingBlanks(center.cwoc);
    const bool found =
        FindCopy([&](const ServiceCenterRec &item) { return TrimTrailingBlanks(item.cwoc) == cwoc; }, center);
    // The copy brought in the stored cwoc with its blanks, so it is trimmed again; on a miss the
    // argument stays as it was passed.
    if (found)
        center.cwoc = TrimTrailingBlanks(center.cwoc);
    return found;
}

void ServiceAreaRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = ServiceAreaRec;
    FillMembers<R>(
        *this, row,
        {{"csar", &R::csar}, {"dsca", &R::dsca}, {"artp", &R::artp}, {"cmsa", &R::cmsa}, {"cwoc", &R::cwoc}});
}

bool CServiceAreaList::Find(ServiceAreaRec &area)
{
    // The match reads area by reference while area is also the output; this works because FindCopy
    // writes to it only after the search has ended.
    return FindCopy([&](const ServiceAreaRec &item) { return item.csar == area.csar; }, area);
}

void ServiceTypeRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = ServiceTypeRec;
    FillMembers<R>(
        *this, row,
        {{"cstp", &R::cstp}, {"dsca", &R::dsca}, {"prod", &R::prod}, {"ract", &R::ract}, {"dahe", &R::dahe}});
}

void SkillRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = SkillRec;
    FillMembers<R>(*this, row, {{"skll", &R::skll}, {"dsca", &R::dsca}});
}

bool CSkillList::Find(SkillRec &skill)
{
    const QString skll = TrimTrailingBlanks(skill.skll);
    // The pointer refers to the element inside the list, so it is used at once and not kept.
    const SkillRec *found = FindInPlace([&](const SkillRec &item) { return TrimTrailingBlanks(item.skll) == skll; });
    if (!found)
        return false;
    skill.skll = skll;
    skill.dsca = found->dsca;
    return true;
}

void CodeDescRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = CodeDescRec;
    FillMembers<R>(*this, row, {{"ract", &R::ract}, {"dsca", &R::dsca}});
}

void PriorityTimeScaleRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = PriorityTimeScaleRec;
    FillMembers<R>(*this, row, {{"sltt", &R::sltt}, {"dsca", &R::dsca}});
}

PriorityTimeScaleRec CPriorityTimeScaleList::FindInRange(double hours) const
{
    // An empty list has no last element, so std::prev(end()) below would be undefined.
    if (IsEmpty())
        return {};
    // The fallback is the last element in list order, which need not be the largest scale.
    const PriorityTimeScaleRec *result = &*std::prev(end());
    bool reached = false;
    for (const PriorityTimeScaleRec &scale : *this) {
        if (scale.sltt < hours)
            continue;
        // The first scale that reaches the hours displaces the fallback even when it is larger,
        // hence the flag. With scales 8, 48, 24, 4 and 10 hours, 48 replaces the fallback 4, then
        // 24 replaces 48 and is returned. The strict comparison keeps the earlier of two equal
        // scales.
        if (!reached || scale.sltt < result->sltt)
            result = &scale;
        reached = true;
    }
    return *result;
}

void ResponseTimeRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = ResponseTimeRec;
    FillMembers<R>(*this, row, {{"crtc", &R::crtc}, {"rctt", &R::rctt}, {"enst", &R::enst}, {"sltn", &R::sltn}});
}

} // namespace vuvidovur::records

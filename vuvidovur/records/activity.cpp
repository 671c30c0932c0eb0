/*
 * Fills activity records from ERP texts and database rows, and searches lists of them. The three
 * parses trim the text, accept a blank one without changes and give ParseMembers the members in
 * the order of the text's fields. The row methods combine shared helpers: FillFromAssignedBinding
 * extends FillFromObjectBinding with the assignment line, while FillFromJoinedBinding ends by
 * clearing that line. The list methods match either by order and activity line or by these and the
 * assignment line.
 */
#include "vuvidovur/records/activity.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/engineernames.h"
#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/records/joinedcolumns.h"
#include "vuvidovur/records/memberfields.h"
#include "vuvidovur/records/serviceorder.h"

#include <string>

namespace vuvidovur::records {

namespace {

using R = ActivityRec;

// The times pstm, pftm, astm and aftm here are the activity's own. The assignment line has times
// of the same kind, which go to the members with the assignment prefix and are read under separate
// column names, so one row can carry both.
void fillActivityColumns(R &activity, const odbc::BoundRow &row)
{
    FillMembers<R>(activity, row,
                   {{"orno", &R::orno}, {"acln", &R::acln}, {"asta", &R::asta}, {"dsca", &R::dsca}, {"crac", &R::crac},
                    {"cstp", &R::cstp}, {"cagr", &R::cagr}, {"ccfg", &R::ccfg}, {"crob", &R::crob}, {"oseq", &R::oseq},
                    {"ccll", &R::ccll}, {"crtc", &R::crtc}, {"prpr", &R::prpr}, {"cupr", &R::cupr}, {"obpr", &R::obpr},
                    {"cprl", &R::cprl}, {"cstn", &R::cstn}, {"skla", &R::skla}, {"sklb", &R::sklb}, {"sklc", &R::sklc},
                    {"acdu", &R::acdu}, {"appo", &R::appo}, {"pstm", &R::pstm}, {"pftm", &R::pftm}, {"estm", &R::estm},
                    {"lftm", &R::lftm}, {"astm", &R::astm}, {"aftm", &R::aftm}});
}

void fillOrderFields(R &activity, const odbc::BoundRow &row)
{
    FillMembers<R>(activity, row,
                   {{joined::kOrderBlocked, &R::orderBlyn},
                    {joined::kOrderEmergency, &R::orderEmer},
                    {joined::kOrderLocationAddress, &R::orderLcad},
                    {joined::kOrderSoldToName, &R::orderStna}});
}

// Builds each column name from the prefix and a fixed suffix. The braces fill AddressTexts by
// position, so the order here must follow its members. Trimming matters beyond looks: a column of
// blanks becomes empty, and fillAddresses relies on IsEmpty to pass over such an address.
AddressTexts readAddress(const odbc::BoundRow &row, const char *prefix)
{
    const auto text = [&](const char *column) { return row.text(std::string(prefix) + column).trimmed(); };
    return {text("nama"), text("namc"), text("hono"), text("name"), text("pstc")};
}

} // namespace

bool ActivityRec::Parse(const QString &text)
{
    // Trimming removes only whitespace; the character 1 is not whitespace, so empty fields at the
    // ends keep their delimiters and the others keep their positions.
    const QString content = text.trimmed();
    if (content.isEmpty())
        return true;
    // The list is the record's layout: a member added or moved in the middle shifts the fields
    // after it. Fields 1 to 28 describe the activity, 29 to 39 the assignment line, and the last
    // four are descriptive texts from elsewhere.
    return ParseMembers<R>(*this, content, CFieldTokenizer::ErpRecordDelimiter(),
                    {&R::orno,
                     &R::acln,
                     &R::asta,
                     &R::dsca,
                     &R::crac,
                     &R::cstp,
                     &R::cagr,
                     &R::ccfg,
                     &R::crob,
                     &R::oseq,
                     &R::ccll,
                     &R::crtc,
                     &R::prpr,
                     &R::cupr,
                     &R::obpr,
                     &R::cprl,
                     &R::cstn,
                     &R::skla,
                     &R::sklb,
                     &R::sklc,
                     &R::acdu,
                     &R::appo,
                     &R::pstm,
                     &R::pftm,
                     &R::estm,
                     &R::lftm,
                     &R::astm,
                     &R::aftm,
                     &R::asln,
                     &R::assignmentEmno,
                     &R::dltm,
                     &R::actm,
                     &R::rjtm,
                     &R::assignmentPstm,
                     &R::assignmentPftm,
                     &R::assignmentAstm,
                     &R::assignmentAftm,
                     &R::jctm,
                     &R::ltct,
                     &R::preferredEngineerName,
                     &R::orderConfiguration,
                     &R::objectDescription,
                     &R::configurationDescription});
}

bool ActivityRec::ParseTimes(const QString &text)
{
    const QString content = text.trimmed();
    if (content.isEmpty())
        return true;
    // The layout differs from the full record: estm comes before pstm and pftm here, after them
    // there. The text has no order number, so orno stays as it was.
    return ParseMembers<R>(*this, content, CFieldTokenizer::ErpDelimiters(),
                    {&R::acln, &R::estm, &R::pstm, &R::pftm, &R::lftm, &R::asta, &R::appo});
}

bool ActivityRec::ParseAssignment(const QString &text)
{
    const QString content = text.trimmed();
    if (content.isEmpty())
        return true;
    // The text names the activity line but not the order, so the record must already hold orno
    // before it can be compared by key. Here the planned and actual times go to the assignment
    // members, not to the activity's own.
    return ParseMembers<R>(*this, content, CFieldTokenizer::ErpDelimiters(),
                    {&R::asln, &R::acln, &R::assignmentEmno, &R::dltm, &R::actm, &R::rjtm, &R::assignmentPstm,
                     &R::assignmentPftm, &R::assignmentAstm, &R::assignmentAftm, &R::jctm, &R::ltct});
}

void ActivityRec::FillFromBinding(const odbc::BoundRow &row)
{
    fillActivityColumns(*this, row);
}

void ActivityRec::FillFromJoinedBinding(const odbc::BoundRow &row)
{
    fillActivityColumns(*this, row);
    fillOrderFields(*this, row);
    FillMembers<R>(*this, row,
                   {{joined::kConfigurationDescription, &R::configurationDescription},
                    {joined::kObjectDescription, &R::objectDescription}});
    FillEngineerNames(*this, row);
    fillAddresses(row);
    // The joined row has no columns for an assignment line, so a record used before could
    // otherwise keep the line of another activity.
    ClearAssignment();
}

void ActivityRec::ClearAssignment()
{
    asln = 0;
    assignmentEmno.clear();
    for (core::OleDateTime *date :
         {&dltm, &actm, &rjtm, &assignmentPstm, &assignmentPftm, &assignmentAstm, &assignmentAftm, &jctm})
        *date = core::OleDateTime::null();
}

// Leaves the assignment members alone: they keep their values unless FillFromAssignedBinding fills
// them afterwards.
void ActivityRec::FillFromObjectBinding(const odbc::BoundRow &row)
{
    fillActivityColumns(*this, row);
    fillOrderFields(*this, row);
    FillMembers<R>(*this, row,
                   {{joined::kOrderConfiguration, &R::orderConfiguration},
                    {joined::kConfigurationAddressCode, &R::configurationAddressCode},
                    {joined::kObjectAddressCode, &R::objectAddressCode}});
    fillAddresses(row);
}

void ActivityRec::FillFromAssignedBinding(const odbc::BoundRow &row)
{
    FillFromObjectBinding(row);
    FillMembers<R>(*this, row,
                   {{"asln", &R::asln},
                    {joined::kAssignmentEngineer, &R::assignmentEmno},
                    {"dltm", &R::dltm},
                    {"actm", &R::actm},
                    {"rjtm", &R::rjtm},
                    {joined::kAssignmentPlannedStart, &R::assignmentPstm},
                    {joined::kAssignmentPlannedFinish, &R::assignmentPftm},
                    {joined::kAssignmentExecutionStart, &R::assignmentAstm},
                    {joined::kAssignmentExecutionFinish, &R::assignmentAftm},
                    {"jctm", &R::jctm},
                    {"ltct", &R::ltct}});
}

// Reads the three addresses, then picks the one to use in the order object, configuration, order.
void ActivityRec::fillAddresses(const odbc::BoundRow &row)
{
    objectAddress = readAddress(row, joined::kObjectAddressPrefix);
    configurationAddress = readAddress(row, joined::kConfigurationAddressPrefix);
    orderAddress = readAddress(row, joined::kOrderAddressPrefix);
    // The choice is between whole addresses and never mixes their fields: an object address with
    // only a city still wins over a complete configuration address. If all three are empty, the
    // result is the empty order address.
    effectiveAddress = !objectAddress.IsEmpty()          ? objectAddress
                       : !configurationAddress.IsEmpty() ? configurationAddress
                                                         : orderAddress;
}

// An activity with two assignment lines can stand in a list as two elements with equal orno and
// acln. This removes just the first of them; RemoveAssignment names a particular line.
bool CActivityList::Remove(const ActivityRec &activity)
{
    return RemoveFirst([&](const ActivityRec &item) { return item.IsSameKey(activity); });
}

bool CActivityList::RemoveAssignment(const ActivityRec &line)
{
    return RemoveFirst([&](const ActivityRec &item) { return item.IsSameAssignment(line); });
}

bool CActivityList::Find(ActivityRec &activity)
{
    // The argument is key and result in one: its orno and acln select the element, whose copy then
    // overwrites it, assignment line included.
    return FindCopy([&](const ActivityRec &item) { return item.IsSameKey(activity); }, activity);
}

bool CActivityList::FindAssignment(ActivityRec &activity)
{
    return FindCopy([&](const ActivityRec &item) { return item.IsSameAssignment(activity); }, activity);
}

void CActivityList::CollectOrderActivities(const ActivityRec &activity, CActivityList &out)
{
    const QString orno = activity.orno; // the argument may be an element of out
    out.RemoveAll();
    // The loop moves the list's own cursor, so a caller's walk with that cursor loses its place.
    // The out list must be a different list, because it has been emptied by now.
    for (const ActivityRec *item = ListCursorFirstInPlace(); item; item = ListCursorNextInPlace())
        if (item->orno == orno)
            out.Add(*item);
}

// Key and new record are separate arguments, so the replacement may carry another orno or acln
// than the element it replaces.
bool CActivityList::Replace(const ActivityRec &key, const ActivityRec &activity)
{
    return ReplaceFirst([&](const ActivityRec &item) { return item.IsSameKey(key); }, activity);
}

bool CActivityList::ReplaceAssignment(const ActivityRec &key, const ActivityRec &activity)
{
    return ReplaceFirst([&](const ActivityRec &item) { return item.IsSameAssignment(key); }, activity);
}

} // namespace vuvidovur::records

/*
 * Holds the tables of tooltip fields for orders, activities and planned activities, and turns a
 * field number and a record into a line of text. A view type selects both a table and the settings
 * text that lists the chosen fields. That text packs field numbers as two digits each, and
 * ToolTipFieldIndexes and ToolTipFieldListText convert it to numbers and back. A field's number is
 * its position in its table, so the order of the rows is part of the stored format.
 */
#include "vuvidovur/board/tooltipfields.h"

#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/records/conversions.h"

#include <algorithm>
#include <functional>

namespace vuvidovur::board {

using namespace records;

namespace {

// One row of a table: the label shown and the function that formats the value from a record.
// Keeping both in one row keeps labels and values in step.
template<typename Rec>
struct Field
{
    const char *label;
    std::function<QString(const Rec &)> value;
};

QString Text(const QString &text)
{
    return text;
}
QString Number(qint32 value)
{
    return IntToText(value);
}
QString Hours(double value)
{
    return DoubleToText(value);
}
QString Date(const core::OleDateTime &date)
{
    return FormatDateTimeDefault(date);
}

using O = ServiceOrderRec;
using A = ActivityRec;
using P = PlannedActivityRec;

// Add new fields at the end. A row put in the middle renumbers those behind it, and stored lists
// would then select other fields: 11 is Status here, and 20 is Planned Start Time.
const std::vector<Field<O>> &OrderFields()
{
    static const std::vector<Field<O>> fields = {
        {"Service Order", [](const O &o) { return Text(o.orno); }},
        {"Configuration", [](const O &o) { return Text(o.ccfg); }},
        {"Configuration Description", [](const O &o) { return Text(o.configurationDescription); }},
        {"Preferred Engineer", [](const O &o) { return Text(o.preferredEngineerName); }},
        {"Location", [](const O &o) { return Text(o.nama); }},
        {"Address", [](const O &o) { return Text(o.namc); }},
        {"House Number", [](const O &o) { return Text(o.hono); }},
        {"City", [](const O &o) { return Text(o.name); }},
        {"Zip Code", [](const O &o) { return Text(o.pstc); }},
        {"Project", [](const O &o) { return Text(o.cprj); }},
        {"Order Date", [](const O &o) { return Date(o.ordt); }},
        {"Status", [](const O &o) { return StatusText(o.osta); }},
        {"Service Center", [](const O &o) { return Text(o.cwoc); }},
        {"Service Area", [](const O &o) { return Text(o.csar); }},
        {"Service Engineer", [](const O &o) { return Text(o.emno); }},
        {"Blocked", [](const O &o) { return YesNoText(o.blyn); }},
        {"Interrupted", [](const O &o) { return YesNoText(o.ityn); }},
        {"Emergency", [](const O &o) { return YesNoText(o.emer); }},
        {"Order Duration", [](const O &o) { return Hours(o.ordu); }},
        {"Travel Duration", [](const O &o) { return Hours(o.tvdu); }},
        {"Planned Start Time", [](const O &o) { return Date(o.pstm); }},
        {"Planned Finish Time", [](const O &o) { return Date(o.pftm); }},
        {"Earliest Start Time", [](const O &o) { return Date(o.estm); }},
        {"Latest Finish Time", [](const O &o) { return Date(o.lftm); }},
        {"Overtime", [](const O &o) { return YesNoText(o.otim); }},
        {"Appointment", [](const O &o) { return YesNoText(o.appo); }},
        {"Reschedule with DSRP", [](const O &o) { return YesNoText(o.rsrp); }},
        {"Dispatch Time", [](const O &o) { return Date(o.ract); }},
        {"Travel Start Time", [](const O &o) { return Date(o.tstm); }},
        {"Execution Start Time", [](const O &o) { return Date(o.astm); }},
        {"Execution Finish Time", [](const O &o) { return Date(o.aftm); }},
        {"Service Contract", [](const O &o) { return Text(o.csco); }},
        {"Service Order Quotation", [](const O &o) { return Text(o.csqu); }},
        {"Ship-to BP", [](const O &o) { return Text(o.stbp); }},
        {"Sold-to BP Name", [](const O &o) { return Text(o.stna); }},
        {"Interrupt Code", [](const O &o) { return Text(o.crit); }},
    };
    return fields;
}

// The activities-by-engineer table; the activities-by-objects table leaves out the fields
// marked as assignment-line fields (the assignment line and its four times).
struct ActivityField
{
    // The plain row that ActivityTable copies out. The flag beside it decides membership and does
    // not reach the finished table.
    Field<A> field;
    bool assignmentOnly = false;
};

// Not indexed directly by a field number: ActivityTable filters these rows first, and the numbers
// count what is left. A flagged row therefore shifts the rows after it in the by-objects table
// alone. Assignment Line is number 2 by engineer, so Description is 3 there but 2 by objects. The
// four flagged times stand last and shift nothing.
const std::vector<ActivityField> &ActivityFields()
{
    static const std::vector<ActivityField> fields = {
        {{"Service Order", [](const A &a) { return Text(a.orno); }}},
        {{"Activity", [](const A &a) { return Number(a.acln); }}},
        {{"Assignment Line", [](const A &a) { return Number(a.asln); }}, true},
        {{"Description", [](const A &a) { return Text(a.dsca); }}},
        {{"Status", [](const A &a) { return StatusText(a.asta); }}},
        {{"Reference Activity", [](const A &a) { return Text(a.crac); }}},
        {{"Service Type", [](const A &a) { return Text(a.cstp); }}},
        {{"Activity Group", [](const A &a) { return Text(a.cagr); }}},
        {{"Configuration", [](const A &a) { return Text(a.ccfg); }}},
        {{"Configuration Description", [](const A &a) { return Text(a.configurationDescription); }}},
        {{"Object", [](const A &a) { return Text(a.crob); }}},
        {{"Object Description", [](const A &a) { return Text(a.objectDescription); }}},
        {{"Object Number", [](const A &a) { return Number(a.oseq); }}},
        {{"Preferred Engineer", [](const A &a) { return Text(a.preferredEngineerName); }}},
        {{"Call", [](const A &a) { return Text(a.ccll); }}},
        {{"Response Time", [](const A &a) { return Text(a.crtc); }}},
        {{"Problem Priority", [](const A &a) { return Number(a.prpr); }}},
        {{"Customer Priority", [](const A &a) { return Number(a.cupr); }}},
        {{"Object Priority", [](const A &a) { return Number(a.obpr); }}},
        {{"Problem", [](const A &a) { return Text(a.cprl); }}},
        {{"Solution", [](const A &a) { return Text(a.cstn); }}},
        {{"Skill 1", [](const A &a) { return Text(a.skla); }}},
        {{"Skill 2", [](const A &a) { return Text(a.sklb); }}},
        {{"Skill 3", [](const A &a) { return Text(a.sklc); }}},
        {{"Activity Duration", [](const A &a) { return Hours(a.acdu); }}},
        {{"Appointment", [](const A &a) { return YesNoText(a.appo); }}},
        {{"Planned Start Time", [](const A &a) { return Date(a.assignmentPstm); }}},
        {{"Planned Finish Time", [](const A &a) { return Date(a.assignmentPftm); }}},
        {{"Earliest Start Time", [](const A &a) { return Date(a.estm); }}},
        {{"Latest Finish Time", [](const A &a) { return Date(a.lftm); }}},
        {{"Execution Start Time", [](const A &a) { return Date(a.assignmentAstm); }}},
        {{"Execution Finish Time", [](const A &a) { return Date(a.assignmentAftm); }}},
        {{"Object Location", [](const A &a) { return Text(a.effectiveAddress.nama); }}},
        {{"Sold-to BP Name", [](const A &a) { return Text(a.orderStna); }}},
        {{"Address", [](const A &a) { return Text(a.effectiveAddress.namc); }}},
        {{"House Number", [](const A &a) { return Text(a.effectiveAddress.hono); }}},
        {{"City", [](const A &a) { return Text(a.effectiveAddress.name); }}},
        {{"Zip Code", [](const A &a) { return Text(a.effectiveAddress.pstc); }}},
        {{"Downloaded Time", [](const A &a) { return Date(a.dltm); }}, true},
        {{"Accepted Time", [](const A &a) { return Date(a.actm); }}, true},
        {{"Jobsheet Completion Time", [](const A &a) { return Date(a.jctm); }}, true},
        {{"Rejection Time", [](const A &a) { return Date(a.rjtm); }}, true},
    };
    return fields;
}

// Gives the finished table for an activity view. Every value other than ActivitiesByObjects yields
// the by-engineer table, so callers choose the order and planned activity tables themselves.
const std::vector<Field<A>> &ActivityTable(ToolTipTable table)
{
    const auto build = [](bool withAssignment) {
        std::vector<Field<A>> fields;
        for (const ActivityField &entry : ActivityFields()) {
            if (withAssignment || !entry.assignmentOnly)
                fields.push_back(entry.field);
        }
        return fields;
    };
    // Both tables are built once, on the first call, and live as long as the program, so the
    // returned reference stays valid.
    static const std::vector<Field<A>> byEngineer = build(true);
    static const std::vector<Field<A>> byObjects = build(false);
    return table == ToolTipTable::ActivitiesByObjects ? byObjects : byEngineer;
}

// Differs from the activity table in numbering and in sources: the times and durations are the
// planned activity's own, and the status goes through PlanStatusText instead of StatusText. A
// number from an activity list means another field here: 3 is Description in both, but 4 is
// Activity Group here and Status there.
const std::vector<Field<P>> &PlannedActivityFields()
{
    static const std::vector<Field<P>> fields = {
        {"Configuration", [](const P &p) { return Text(p.ccfg); }},
        {"Activity", [](const P &p) { return Text(p.crac); }},
        {"Activity Number", [](const P &p) { return Number(p.aseq); }},
        {"Description", [](const P &p) { return Text(p.dsca); }},
        {"Activity Group", [](const P &p) { return Text(p.cagr); }},
        {"Service Type", [](const P &p) { return Text(p.cstp); }},
        {"Service Center", [](const P &p) { return Text(p.cwoc); }},
        {"Object", [](const P &p) { return Text(p.crob); }},
        {"Object Number", [](const P &p) { return Number(p.oseq); }},
        {"Earliest Start Time", [](const P &p) { return Date(p.esct); }},
        {"Planned Start Time", [](const P &p) { return Date(p.psct); }},
        {"Planned Finish Time", [](const P &p) { return Date(p.pfct); }},
        {"Latest Finish Time", [](const P &p) { return Date(p.lfct); }},
        {"Activity Duration", [](const P &p) { return Hours(p.adur); }},
        {"Travel Time", [](const P &p) { return Hours(p.trtm); }},
        {"Skill 1", [](const P &p) { return Text(p.skla); }},
        {"Skill 2", [](const P &p) { return Text(p.sklb); }},
        {"Skill 3", [](const P &p) { return Text(p.sklc); }},
        {"Order Number", [](const P &p) { return Text(p.orno); }},
        {"Activity Line", [](const P &p) { return Number(p.acln); }},
        {"Status", [](const P &p) { return PlanStatusText(p.stat); }},
        {"Appointment", [](const P &p) { return YesNoText(p.appo); }},
    };
    return fields;
}

template<typename Rec>
QString LineText(const std::vector<Field<Rec>> &fields, int index, const Rec &record)
{
    // A stored number may lie beyond the table, and that gives an empty string, not an error. The
    // negative test has to come before the conversion to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= int(fields.size()))
        return {};
    const Field<Rec> &field = fields[size_t(index)];
    // An order numbered S100 gives "Service Order : S100" for field 0. The label is kept even when
    // the value is empty.
    return QString::fromLatin1(field.label) + QStringLiteral(" : ") + field.value(record);
}

// Keeps the table's order, so a label's position in the result is the number that LineText takes.
template<typename Rec>
QStringList Labels(const std::vector<Field<Rec>> &fields)
{
    QStringList labels;
    for (const Field<Rec> &field : fields)
        labels << QString::fromLatin1(field.label);
    return labels;
}

} // namespace

// Must agree with FieldListMember: the list stored for a view holds numbers into the table chosen
// here. View types not named here use the order table.
ToolTipTable ToolTipTableFor(int viewType)
{
    switch (viewType) {
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder: return ToolTipTable::ActivitiesByEngineer;
    case kViewActivitiesByObject: return ToolTipTable::ActivitiesByObjects;
    case kViewPlansByConfiguration:
    case kViewPlansByObject: return ToolTipTable::PlannedActivities;
    default: return ToolTipTable::Orders;
    }
}

QStringList ToolTipLabels(ToolTipTable table)
{
    switch (table) {
    case ToolTipTable::Orders: return Labels(OrderFields());
    case ToolTipTable::PlannedActivities: return Labels(PlannedActivityFields());
    // Covers both activity tables, which ActivityTable tells apart.
    default: return Labels(ActivityTable(table));
    }
}

// Returns a pointer to the member rather than the text, so that the const and the writable
// accessor share one choice of list. Views may share a table and still have separate lists, as the
// two planned activity views do, while activities by engineer and by order share both. Unnamed
// view types fall back to the list in tobe.
static QString UserSettingsRec::*FieldListMember(int viewType)
{
    switch (viewType) {
    case kViewOrdersByConfiguration: return &UserSettingsRec::tobc;
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder: return &UserSettingsRec::tabe;
    case kViewActivitiesByObject: return &UserSettingsRec::tabo;
    case kViewPlansByConfiguration: return &UserSettingsRec::tpbc;
    case kViewPlansByObject: return &UserSettingsRec::tpbo;
    default: return &UserSettingsRec::tobe;
    }
}

// The reference points into the settings record, so assigning to it changes the record and it must
// not outlive it.
QString &ToolTipFieldList(UserSettingsRec &settings, int viewType)
{
    return settings.*FieldListMember(viewType);
}

const QString &ToolTipFieldList(const UserSettingsRec &settings, int viewType)
{
    return settings.*FieldListMember(viewType);
}

std::vector<int> ToolTipFieldIndexes(const QString &fieldList)
{
    std::vector<int> indexes;
    // Reads two characters at a time in stored order: "000311" gives 0, 3 and 11. An odd length
    // leaves a single character for the last number, and an empty text gives no numbers. Range is
    // not checked here; LineText does that.
    for (qsizetype at = 0; at < fieldList.size(); at += 2)
        indexes.push_back(TextToInt(fieldList.mid(at, 2)));
    return indexes;
}

// Takes its own copy, so sorting leaves the caller's order alone. The fields are stored in table
// order whatever order they were chosen in, and duplicates are kept.
QString ToolTipFieldListText(std::vector<int> indexes)
{
    std::sort(indexes.begin(), indexes.end());
    QString text;
    for (const int index : indexes)
        text += QString::number(index).rightJustified(2, u'0');
    return text;
}

QString OrderToolTipText(int index, const ServiceOrderRec &order)
{
    return LineText(OrderFields(), index, order);
}

// The table has to be the one the number was chosen from, because the two activity tables number
// their fields differently. Number 41 is Rejection Time by engineer and gives an empty string by
// objects, where the last number is 36.
QString ActivityToolTipText(int index, const ActivityRec &activity, ToolTipTable table)
{
    return LineText(ActivityTable(table), index, activity);
}

QString PlannedActivityToolTipText(int index, const PlannedActivityRec &plannedActivity)
{
    // Needs no table argument, since both planned activity views number their fields from this one
    // table.
    return LineText(PlannedActivityFields(), index, plannedActivity);
}

} // namespace vuvidovur::board

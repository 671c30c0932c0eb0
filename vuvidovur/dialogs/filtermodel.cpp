/*
 * Maps attribute codes to record fields through two tables, one for orders and one for activities,
 * and tests records against filter conditions. An attribute's code is its position in its table,
 * so entries must keep their places and new ones go at the end. The tables serve two paths:
 * ValueAt() turns a field into display text, while CompiledFilter reads the conditions once into
 * steps and Passes() runs those steps on the typed field values. Templates over the record type
 * carry both paths, and the plain functions at the end of each group bind them to orders or
 * activities.
 */
#include "vuvidovur/dialogs/filtermodel.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace vuvidovur::filters {

using namespace records;

// How an attribute reads its value from a record: one reader per kind of field.
template<typename Rec>
struct AttributeDef
{
    using IntegerReader = qint64 (*)(const Rec &);
    using RealReader = double (*)(const Rec &);
    using DateReader = const core::OleDateTime &(*)(const Rec &);
    using TextReader = const QString &(*)(const Rec &);
    using FlagReader = bool (*)(const Rec &); // shown as "Yes" or "No"

    int nameId;
    // Lets two existing strings form one name: the activity attribute for effectiveAddress.nama
    // joins strings 59186 and 59150.
    int secondNameId; // joined to the first by a blank; 0 for none
    // Decides which operators are allowed and how the condition's value is read. It is independent
    // of the reader type: the flag attributes have kind Text, because they are compared as "Yes"
    // or "No".
    ValueKind kind;
    // The order of the alternatives matters: Passes() switches on the index, from 0 for integers
    // to 4 for flags.
    std::variant<IntegerReader, RealReader, DateReader, TextReader, FlagReader> read;
};

namespace {

constexpr int kStringYes = 59206;
constexpr int kStringNo = 59207;

using O = ServiceOrderRec;
using A = ActivityRec;
using OrderDef = AttributeDef<O>;
using ActivityDef = AttributeDef<A>;

constexpr double kFirstDayOf1970 = 25569.0; // day count of 1970-01-01 since 1899-12-30

// Used for display text only. An unset date stays null, while a set date before 1970 is raised to
// the first day, so a day count of 100.5 becomes 25569.0.
core::OleDateTime ClampedTo1970(const core::OleDateTime &value)
{
    return IsDateSet(value) ? core::OleDateTime(std::max(value.days(), kFirstDayOf1970)) : core::OleDateTime::null();
}

// The return type of the reader picks the variant's alternative. The unary plus in the tables
// turns each lambda into a function pointer, and integer fields are cast to qint64 because a
// reader returning int would fit none of the alternatives.
template<typename Rec>
AttributeDef<Rec> Def(int nameId, ValueKind kind, auto read, int secondNameId = 0)
{
    return {nameId, secondNameId, kind, read};
}

// Position = attribute code.
const std::vector<OrderDef> kOrderAttributes = {
    Def<O>(
        59145, ValueKind::Code, +[](const O &o) -> const QString & { return o.orno; }),
    Def<O>(
        59146, ValueKind::Code, +[](const O &o) -> const QString & { return o.ccfg; }),
    Def<O>(
        59150, ValueKind::Text, +[](const O &o) -> const QString & { return o.nama; }),
    Def<O>(
        59147, ValueKind::Text, +[](const O &o) -> const QString & { return o.namc; }),
    Def<O>(
        59149, ValueKind::Text, +[](const O &o) -> const QString & { return o.hono; }),
    Def<O>(
        59148, ValueKind::Text, +[](const O &o) -> const QString & { return o.name; }),
    Def<O>(
        59151, ValueKind::Code, +[](const O &o) -> const QString & { return o.pstc; }),
    Def<O>(
        59152, ValueKind::Code, +[](const O &o) -> const QString & { return o.cprj; }),
    Def<O>(
        59153, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.ordt; }),
    Def<O>(
        59154, ValueKind::Integer, +[](const O &o) { return qint64(o.osta); }),
    Def<O>(
        59155, ValueKind::Code, +[](const O &o) -> const QString & { return o.cwoc; }),
    Def<O>(
        59156, ValueKind::Code, +[](const O &o) -> const QString & { return o.csar; }),
    Def<O>(
        59157, ValueKind::Code, +[](const O &o) -> const QString & { return o.emno; }),
    Def<O>(
        59158, ValueKind::Text, +[](const O &o) { return o.blyn != 0; }),
    Def<O>(
        59160, ValueKind::Text, +[](const O &o) { return o.ityn != 0; }),
    Def<O>(
        59431, ValueKind::Code, +[](const O &o) -> const QString & { return o.crit; }),
    Def<O>(
        59159, ValueKind::Text, +[](const O &o) { return o.emer != 0; }),
    Def<O>(
        59161, ValueKind::Real, +[](const O &o) { return o.ordu; }),
    Def<O>(
        59162, ValueKind::Real, +[](const O &o) { return o.tvdu; }),
    Def<O>(
        59163, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.pstm; }),
    Def<O>(
        59164, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.pftm; }),
    Def<O>(
        59165, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.estm; }),
    Def<O>(
        59166, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.lftm; }),
    Def<O>(
        59167, ValueKind::Text, +[](const O &o) { return o.otim != 0; }),
    Def<O>(
        59168, ValueKind::Text, +[](const O &o) { return o.appo != 0; }),
    Def<O>(
        59169, ValueKind::Text, +[](const O &o) { return o.rsrp != 0; }),
    Def<O>(
        59170, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.ract; }),
    Def<O>(
        59171, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.tstm; }),
    Def<O>(
        59172, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.astm; }),
    Def<O>(
        59173, ValueKind::DateTime, +[](const O &o) -> const core::OleDateTime & { return o.aftm; }),
    Def<O>(
        59174, ValueKind::Code, +[](const O &o) -> const QString & { return o.csco; }),
    Def<O>(
        59175, ValueKind::Code, +[](const O &o) -> const QString & { return o.csqu; }),
    Def<O>(
        59176, ValueKind::Code, +[](const O &o) -> const QString & { return o.stbp; }),
    Def<O>(
        59177, ValueKind::Text, +[](const O &o) -> const QString & { return o.stna; }),
    Def<O>(
        59497, ValueKind::Text, +[](const O &o) -> const QString & { return o.preferredEngineerName; }),
    Def<O>(
        59502, ValueKind::Text, +[](const O &o) -> const QString & { return o.configurationDescription; }),
};

// The address columns of an activity row show its effective address; filters test the same.
const std::vector<ActivityDef> kActivityAttributes = {
    Def<A>(
        59178, ValueKind::Code, +[](const A &a) -> const QString & { return a.orno; }),
    Def<A>(
        59179, ValueKind::Integer, +[](const A &a) { return qint64(a.acln); }),
    Def<A>(
        59181, ValueKind::Text, +[](const A &a) -> const QString & { return a.dsca; }),
    Def<A>(
        59180, ValueKind::Integer, +[](const A &a) { return qint64(a.asta); }),
    Def<A>(
        59182, ValueKind::Code, +[](const A &a) -> const QString & { return a.crac; }),
    Def<A>(
        59183, ValueKind::Code, +[](const A &a) -> const QString & { return a.cstp; }),
    Def<A>(
        59184, ValueKind::Code, +[](const A &a) -> const QString & { return a.cagr; }),
    Def<A>(
        59185, ValueKind::Code, +[](const A &a) -> const QString & { return a.ccfg; }),
    Def<A>(
        59186, ValueKind::Code, +[](const A &a) -> const QString & { return a.crob; }),
    Def<A>(
        59187, ValueKind::Integer, +[](const A &a) { return qint64(a.oseq); }),
    Def<A>(
        59188, ValueKind::Code, +[](const A &a) -> const QString & { return a.ccll; }),
    Def<A>(
        59189, ValueKind::Code, +[](const A &a) -> const QString & { return a.crtc; }),
    Def<A>(
        59190, ValueKind::Integer, +[](const A &a) { return qint64(a.prpr); }),
    Def<A>(
        59191, ValueKind::Integer, +[](const A &a) { return qint64(a.cupr); }),
    Def<A>(
        59192, ValueKind::Integer, +[](const A &a) { return qint64(a.obpr); }),
    Def<A>(
        59193, ValueKind::Code, +[](const A &a) -> const QString & { return a.cprl; }),
    Def<A>(
        59194, ValueKind::Code, +[](const A &a) -> const QString & { return a.cstn; }),
    Def<A>(
        59195, ValueKind::Text, +[](const A &a) -> const QString & { return a.skla; }),
    Def<A>(
        59196, ValueKind::Text, +[](const A &a) -> const QString & { return a.sklb; }),
    Def<A>(
        59197, ValueKind::Text, +[](const A &a) -> const QString & { return a.sklc; }),
    Def<A>(
        59198, ValueKind::Real, +[](const A &a) { return a.acdu; }),
    Def<A>(
        59199, ValueKind::Text, +[](const A &a) { return a.appo != 0; }),
    Def<A>(
        59200, ValueKind::DateTime, +[](const A &a) -> const core::OleDateTime & { return a.pstm; }),
    Def<A>(
        59201, ValueKind::DateTime, +[](const A &a) -> const core::OleDateTime & { return a.pftm; }),
    Def<A>(
        59202, ValueKind::DateTime, +[](const A &a) -> const core::OleDateTime & { return a.estm; }),
    Def<A>(
        59203, ValueKind::DateTime, +[](const A &a) -> const core::OleDateTime & { return a.lftm; }),
    Def<A>(
        59204, ValueKind::DateTime, +[](const A &a) -> const core::OleDateTime & { return a.astm; }),
    Def<A>(
        59205, ValueKind::DateTime, +[](const A &a) -> const core::OleDateTime & { return a.aftm; }),
    Def<A>(
        59186, ValueKind::Code, +[](const A &a) -> const QString & { return a.effectiveAddress.nama; }, 59150),
    Def<A>(
        59177, ValueKind::Text, +[](const A &a) -> const QString & { return a.orderStna; }),
    Def<A>(
        59498, ValueKind::Text, +[](const A &a) -> const QString & { return a.preferredEngineerName; }),
    Def<A>(
        59502, ValueKind::Text, +[](const A &a) -> const QString & { return a.configurationDescription; }),
    Def<A>(
        59503, ValueKind::Text, +[](const A &a) -> const QString & { return a.objectDescription; }),
    Def<A>(
        59147, ValueKind::Text, +[](const A &a) -> const QString & { return a.effectiveAddress.namc; }),
    Def<A>(
        59149, ValueKind::Text, +[](const A &a) -> const QString & { return a.effectiveAddress.hono; }),
    Def<A>(
        59148, ValueKind::Text, +[](const A &a) -> const QString & { return a.effectiveAddress.name; }),
    Def<A>(
        59151, ValueKind::Code, +[](const A &a) -> const QString & { return a.effectiveAddress.pstc; }),
};

// Gives the templates below the table for their record type. There is no general definition, so a
// further record type needs its own specialization.
template<typename Rec>
const std::vector<AttributeDef<Rec>> &AttributesOf();
template<>
const std::vector<OrderDef> &AttributesOf<O>()
{
    return kOrderAttributes;
}
template<>
const std::vector<ActivityDef> &AttributesOf<A>()
{
    return kActivityAttributes;
}

// Gives nullptr for a negative code or one past the end of the table. The tables differ in length:
// code 36 is the last activity attribute but lies outside the order table, which ends at 35. The
// pointer stays valid while the program runs, since the tables are constants, and the compiled
// steps rely on that.
template<typename Rec>
const AttributeDef<Rec> *DefAt(int code)
{
    const auto &table = AttributesOf<Rec>();
    return code >= 0 && code < int(table.size()) ? &table[size_t(code)] : nullptr;
}

template<typename Rec>
FilterAttribute AttributeOf(const AttributeDef<Rec> &def)
{
    QString name = resources::LoadResourceString(def.nameId);
    if (def.secondNameId)
        name += u' ' + resources::LoadResourceString(def.secondNameId);
    return {name, def.kind};
}

template<typename Rec>
std::optional<FilterAttribute> AttributeAt(int code)
{
    const AttributeDef<Rec> *def = DefAt<Rec>(code);
    return def ? std::optional(AttributeOf(*def)) : std::nullopt;
}

// Picks the text format by the reader type, not by the kind: a real 1.5 gives "1.50". A status
// comes out as its number, such as "3", although a condition holds the status name. No value means
// an unknown code; an empty text is a valid result.
template<typename Rec>
std::optional<FilterValue> ValueAt(int code, const Rec &record)
{
    using Def = AttributeDef<Rec>;
    const Def *def = DefAt<Rec>(code);
    if (!def)
        return std::nullopt;
    QString text;
    if (auto integer = std::get_if<typename Def::IntegerReader>(&def->read))
        text = QString::number((*integer)(record));
    else if (auto real = std::get_if<typename Def::RealReader>(&def->read))
        text = QString::asprintf("%.2f", (*real)(record));
    else if (auto date = std::get_if<typename Def::DateReader>(&def->read))
        text = FormatFilterDate(ClampedTo1970((*date)(record)));
    else if (auto plain = std::get_if<typename Def::TextReader>(&def->read))
        text = (*plain)(record);
    else if (auto flag = std::get_if<typename Def::FlagReader>(&def->read))
        text = YesNoText((*flag)(record) ? 1 : 0);
    return FilterValue{text, def->kind};
}

} // namespace

FilterKind GetFilterKind(int viewType)
{
    switch (viewType) {
    case 0:
    case 1: return FilterKindOrders;
    case 2:
    case 3:
    case 6: return FilterKindActivities;
    default: return FilterKindNone;
    }
}

std::optional<FilterAttribute> GetOrderFilterAttribute(int code)
{
    return AttributeAt<O>(code);
}

std::optional<FilterAttribute> GetActivityFilterAttribute(int code)
{
    return AttributeAt<A>(code);
}

// Entries are added in table order without skipping any, so an index into the result can be used
// directly as the attribute code.
std::vector<FilterAttribute> FilterAttributes(FilterKind kind)
{
    std::vector<FilterAttribute> attributes;
    // A generic lambda, because the two tables have different element types.
    const auto add = [&attributes](const auto &table) {
        for (const auto &def : table)
            attributes.push_back(AttributeOf(def));
    };
    if (kind == FilterKindActivities)
        add(kActivityAttributes);
    else
        add(kOrderAttributes);
    return attributes;
}

// Falls back to the order attribute for a kind that filters nothing, in step with
// FilterAttributes().
int StatusAttributeOf(FilterKind kind)
{
    return kind == FilterKindActivities ? ActivityStatusAttribute : OrderStatusAttribute;
}

std::optional<FilterValue> GetOrderFilterValue(int code, const ServiceOrderRec &order)
{
    return ValueAt(code, order);
}

std::optional<FilterValue> GetActivityFilterValue(int code, const ActivityRec &activity)
{
    return ValueAt(code, activity);
}

// StatusFromText() gives 0 for a text that is no status name. The text is passed on as it is,
// whereas the filter constructor trims the condition's value first.
bool IsStatusName(const QString &text)
{
    return StatusFromText(text) != 0;
}

// Unknown attributes and operators have no message of their own and leave the switch for the
// general one.
int FilterProblem::MessageId() const
{
    switch (problem) {
    case ConditionProblem::UnreadableDate: return 59517; // "Date / Time is not valid."
    case ConditionProblem::UnknownStatus: return 59567; // "The value of Status is invalid. ..."
    case ConditionProblem::UnknownAttribute:
    case ConditionProblem::UnknownOperator: break;
    }
    return 59510; // "Condition is not correct."
}

// Checks each condition in the order attribute, operator, value and stops at the first failure, so
// Problem() names the earliest faulty condition in the list and the first thing wrong with it.
template<typename Rec>
CompiledFilter<Rec>::CompiledFilter(const CFilterConditionList &conditions)
{
    // The status code depends on the record type. Code 9 is the status of an order but the plain
    // integer oseq of an activity; code 3 is the status of an activity but the text namc of an
    // order.
    constexpr int statusAttribute = std::is_same_v<Rec, A> ? ActivityStatusAttribute : OrderStatusAttribute;
    // Loaded once here so that Passes() need not fetch strings for every record.
    m_yes = resources::LoadResourceString(kStringYes);
    m_no = resources::LoadResourceString(kStringNo);
    for (const FilterConditionRec &condition : conditions) {
        const AttributeDef<Rec> *def = DefAt<Rec>(condition.cfld);
        if (!def) {
            m_problem = FilterProblem{condition.seqn, ConditionProblem::UnknownAttribute};
            break;
        }
        if (!ComparisonOf(def->kind, condition.oper)) {
            m_problem = FilterProblem{condition.seqn, ConditionProblem::UnknownOperator};
            break;
        }
        std::optional<ConditionTest> test;
        // A status is typed as a name but stored in the record as a number. The name is translated
        // here, and the test then compares integers like any other integer attribute.
        if (condition.cfld == statusAttribute) {
            const int status = StatusFromText(condition.valu.trimmed());
            if (status == 0) {
                m_problem = FilterProblem{condition.seqn, ConditionProblem::UnknownStatus};
                break;
            }
            test = ConditionTest::ReadInteger(condition.oper, status);
        } else {
            test = ConditionTest::Read(def->kind, condition.oper, condition.valu);
        }
        // Attribute, operator and status have been checked by now, so a missing test is put down
        // to the value and reported as an unreadable date.
        if (!test) {
            m_problem = FilterProblem{condition.seqn, ConditionProblem::UnreadableDate};
            break;
        }
        m_steps.push_back({def, *test});
    }
    // Steps read before the faulty condition are dropped, so a filter is either complete or has no
    // steps at all.
    if (m_problem)
        m_steps.clear();
}

// Conditions are joined by "and": the first one that fails ends the test. A readable filter
// without conditions runs no step and passes every record.
template<typename Rec>
bool CompiledFilter<Rec>::Passes(const Rec &record) const
{
    // An unreadable filter has no steps either, so without this check it would pass every record
    // instead of none.
    if (m_problem)
        return false;
    using Def = AttributeDef<Rec>;
    for (const Step &step : m_steps) {
        const auto &read = step.attribute->read;
        // Starts as false, so a reader type without a case below would reject the record and not
        // let it through.
        bool holds = false;
        switch (read.index()) {
        case 0: holds = step.test.Holds(std::get<typename Def::IntegerReader>(read)(record)); break;
        case 1: holds = step.test.Holds(std::get<typename Def::RealReader>(read)(record)); break;
        // Dates are compared as the moment taken from the record, not as the text ValueAt() shows,
        // so the raising to 1970 done there plays no part here.
        case 2: holds = step.test.Holds(MomentOf(std::get<typename Def::DateReader>(read)(record))); break;
        case 3: holds = step.test.Holds(QStringView(std::get<typename Def::TextReader>(read)(record))); break;
        case 4:
            // A flag is compared as the loaded text, so the condition's value has to be given in
            // the same words, not as 1 or 0.
            holds = step.test.Holds(QStringView(std::get<typename Def::FlagReader>(read)(record) ? m_yes : m_no));
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// The member functions are defined in this file and AttributeDef is only declared in the header,
// so other files link to these two instances. Another record type needs its table, its
// AttributesOf() and a line here.
template class CompiledFilter<ServiceOrderRec>;
template class CompiledFilter<ActivityRec>;

// Reads all conditions again on each call. To test many records, build one OrderFilter and call
// its Passes() for each.
bool MatchFilterOrder(const CFilterConditionList &conditions, const ServiceOrderRec &order)
{
    return OrderFilter(conditions).Passes(order);
}

// As for orders, the temporary filter lasts for this one test; the reason a filter is unreadable
// is lost with it, so callers that need the message must build an ActivityFilter themselves.
bool MatchFilterActivity(const CFilterConditionList &conditions, const ActivityRec &activity)
{
    return ActivityFilter(conditions).Passes(activity);
}

} // namespace vuvidovur::filters

#pragma once

#include "vuvidovur/dialogs/filtervalues.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/filter.h"
#include "vuvidovur/records/serviceorder.h"

#include <QString>

#include <optional>
#include <vector>

// The attributes a queue filter tests and the filter read for evaluation. A filter holds a
// list of conditions (attribute code, operator code, value text); a record passes when it
// satisfies every condition. Service-order filters (kind 1) test ServiceOrderRec, activity
// filters (kind 2) ActivityRec; each kind has its own table of attribute codes.
namespace vuvidovur::filters {

enum FilterKind { FilterKindNone = 0, FilterKindOrders = 1, FilterKindActivities = 2 };
// Orders for view types 0 and 1, activities for 2, 3 and 6, none for the others.
FilterKind GetFilterKind(int viewType);

// The attributes holding a status name in their condition value, compared by status code.
constexpr int OrderStatusAttribute = 9;
constexpr int ActivityStatusAttribute = 3;

struct FilterAttribute
{
    QString name; // display name
    ValueKind kind;
};

// None for a code outside the kind's table.
std::optional<FilterAttribute> GetOrderFilterAttribute(int code);
std::optional<FilterAttribute> GetActivityFilterAttribute(int code);
// The attributes of a filter kind in code order (position = code); the order attributes for
// a kind that filters nothing.
std::vector<FilterAttribute> FilterAttributes(FilterKind kind);
// The status attribute of a kind.
int StatusAttributeOf(FilterKind kind);

// A record's value for an attribute as text: texts and codes unchanged, integers in decimals,
// reals with two decimals, flags "Yes"/"No", dates as FormatFilterDate gives them (empty when
// not set, see IsDateSet; dates before 1970 as 1970-01-01 00:00:00). None for a code outside the table.
struct FilterValue
{
    QString text;
    ValueKind kind;
};
std::optional<FilterValue> GetOrderFilterValue(int code, const records::ServiceOrderRec &order);
std::optional<FilterValue> GetActivityFilterValue(int code, const records::ActivityRec &activity);

// One of the seven status names, ignoring case.
bool IsStatusName(const QString &text);

// Why a condition could not be read, and the message that tells the dispatcher.
enum class ConditionProblem { UnknownAttribute, UnknownOperator, UnreadableDate, UnknownStatus };
struct FilterProblem
{
    int seqn; // the condition's row
    ConditionProblem problem;
    int MessageId() const;
};

template<typename Rec>
struct AttributeDef;

// A filter's conditions read once for one record type and then tested against many records.
// A condition that cannot be read (unknown attribute or operator, a date or status value that
// does not read) makes the whole filter unreadable: it passes no record, so that a queue
// never looks filtered while it is not.
template<typename Rec>
class CompiledFilter
{
public:
    explicit CompiledFilter(const records::CFilterConditionList &conditions);

    bool IsReadable() const { return !m_problem.has_value(); }
    const std::optional<FilterProblem> &Problem() const { return m_problem; }
    // True when every condition holds; always for a filter without conditions.
    bool Passes(const Rec &record) const;

private:
    struct Step
    {
        const AttributeDef<Rec> *attribute;
        ConditionTest test;
    };
    std::vector<Step> m_steps;
    std::optional<FilterProblem> m_problem;
    QString m_yes; // the texts of a set and a clear flag
    QString m_no;
};

using OrderFilter = CompiledFilter<records::ServiceOrderRec>;
using ActivityFilter = CompiledFilter<records::ActivityRec>;

// One-off evaluation: false for an unreadable filter.
bool MatchFilterOrder(const records::CFilterConditionList &conditions, const records::ServiceOrderRec &order);
bool MatchFilterActivity(const records::CFilterConditionList &conditions, const records::ActivityRec &activity);

} // namespace vuvidovur::filters

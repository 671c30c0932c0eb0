#pragma once

#include "platform/core/oledatetime.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

// Value kinds, operators and the comparison of one filter condition. Pure and independent of
// the process locale: numbers use the decimal point, dates the forms below.
namespace vuvidovur::filters {

// The kind of an attribute's value. Text and Code are compared alike.
enum class ValueKind { Integer = 0, Real = 1, DateTime = 2, Text = 3, Code = 4 };

// Operator codes as stored in FilterConditions.oper. Their meaning depends on the value kind:
// code 2 is "Is at least" for numbers but "On or before" / "Equals or before" for dates and
// texts, code 3 the reverse.
enum FilterOperator {
    OperatorIsExactly = 0,
    OperatorIsNot = 1,
    OperatorAtLeastOrBefore = 2,
    OperatorAtMostOrAfter = 3,
    OperatorAfter = 4, // "Is more than" for numbers
    OperatorBefore = 5, // "Is less than" for numbers
    OperatorIn = 6,
    OperatorNotIn = 7,
    OperatorContains = 8,
    OperatorDoesNotContain = 9,
};

// What an operator asks of the record's value R against the condition's value C.
enum class Comparison { Equal, NotEqual, LessOrEqual, GreaterOrEqual, Greater, Less, In, NotIn, Contains, NotContains };

// The comparison of an operator code for a value kind; none when the kind does not offer it
// (dates have 0-5, numbers 0-7, texts and codes 0-9).
std::optional<Comparison> ComparisonOf(ValueKind kind, int op);
// How many operators the kind offers (6, 8 or 10); their codes run from 0.
int OperatorCount(ValueKind kind);
// The operator's display name for the value kind; empty when the kind does not offer it.
QString GetFilterOperatorName(ValueKind kind, int op);

// A date and time as a count of seconds (day number times 86400 plus the time of day), so that
// comparing two moments compares the date first and the time of day next.
using FilterMoment = qint64;

// A date is not set when it is null, invalid or the zero date (1899-12-30 00:00).
bool IsDateSet(const core::OleDateTime &value);
// The moment of a date that is set; dates before 1970 count as 1970-01-01 00:00:00.
std::optional<FilterMoment> MomentOf(const core::OleDateTime &value);

// The form conditions store dates in: ISO 8601 "YYYY-MM-DD HH:MM:SS"; empty when not valid.
QString FormatFilterDate(const core::OleDateTime &value);
// Reads "YYYY-MM-DD" with an optional time "HH:MM[:SS]" after a blank or a "T", and the form of
// older filters, "MM/DD/YY[YY] hh:mm[:ss] [AM|PM]" (a two-digit year below 30 is 20YY, else
// 19YY). A missing time is midnight. None for anything else, including impossible dates.
std::optional<core::OleDateTime> ReadFilterDate(QStringView text);

// A real number rounded to the two decimals that its value text shows.
double RoundToShownDecimals(double value);

// A condition's operator and value, read once and then tested against many records.
class ConditionTest
{
public:
    // None when the kind does not offer the operator or when a date value does not read as a
    // date. An empty date value gives a test that every record passes.
    static std::optional<ConditionTest> Read(ValueKind kind, int op, const QString &value);
    // For an integer value that comes as a number already (a status code).
    static std::optional<ConditionTest> ReadInteger(int op, qint64 value);

    bool Holds(qint64 integer) const;
    bool Holds(double real) const; // the record's value, rounded to its shown decimals first
    bool Holds(std::optional<FilterMoment> moment) const; // none: the record's date is not set
    bool Holds(QStringView text) const;

private:
    template<typename T>
    bool Compare(const T &record, const T &condition) const;
    template<typename T>
    bool Listed(const T &record, const std::vector<T> &items) const;

    Comparison m_comparison = Comparison::Equal;
    bool m_always = false; // an empty date value
    qint64 m_integer = 0;
    double m_real = 0.0;
    FilterMoment m_moment = 0;
    QString m_text; // trimmed
    std::vector<qint64> m_integerItems;
    std::vector<double> m_realItems;
    std::vector<QString> m_textItems;
};

// One condition compared on texts: the record's value text R (as GetOrderFilterValue gives it)
// against the condition's value text C. Integers read their leading digits, reals as decimal
// numbers (both compared as numbers, "In"/"Not in" against the comma-separated items of C);
// dates hold when R or C is empty, and fail when either does not read as a date; texts are
// trimmed of blanks and compared case-sensitively. An operator the kind does not offer fails.
bool CompareFilterValue(const QString &recordText, const QString &conditionText, ValueKind kind, int op);

} // namespace vuvidovur::filters

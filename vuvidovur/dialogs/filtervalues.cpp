/*
 * Decides whether a record's value passes one filter condition. An operator code is an index into
 * a table chosen by the value kind, and the entry found there gives the comparison to make and the
 * string id of its display name. ConditionTest::Read parses the condition text once into the
 * members for its kind, and the Holds overload for that same kind then tests records against them.
 * CompareFilterValue does both steps for a single pair of texts. Dates go through ReadFilterDate
 * and MomentOf, so they are compared as whole seconds.
 */
#include "vuvidovur/dialogs/filtervalues.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace vuvidovur::filters {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr double kFirstDayOf1970 = 25569.0; // day count of 1970-01-01 since 1899-12-30

struct OperatorEntry
{
    Comparison comparison;
    int nameId;
};

// The position of an entry is the stored operator code, so code 2 here is GreaterOrEqual.
// Reordering or inserting entries would change the meaning of stored filters; new operators can
// only go at the end.
constexpr std::array<OperatorEntry, 8> kNumberOperators{{
    {Comparison::Equal, 59490},
    {Comparison::NotEqual, 59491},
    {Comparison::GreaterOrEqual, 59484},
    {Comparison::LessOrEqual, 59485},
    {Comparison::Greater, 59486},
    {Comparison::Less, 59487},
    {Comparison::In, 59492},
    {Comparison::NotIn, 59493},
}};

// Codes 2 and 3 are the reverse of the number table: code 2 is LessOrEqual here. The table ends at
// code 5, so dates have no list operators.
constexpr std::array<OperatorEntry, 6> kDateOperators{{
    {Comparison::Equal, 59490},
    {Comparison::NotEqual, 59491},
    {Comparison::LessOrEqual, 59488},
    {Comparison::GreaterOrEqual, 59489},
    {Comparison::Greater, 59494},
    {Comparison::Less, 59495},
}};

constexpr std::array<OperatorEntry, 10> kTextOperators{{
    {Comparison::Equal, 59490},
    {Comparison::NotEqual, 59491},
    {Comparison::LessOrEqual, 59480},
    {Comparison::GreaterOrEqual, 59481},
    {Comparison::Greater, 59494},
    {Comparison::Less, 59495},
    {Comparison::In, 59492},
    {Comparison::NotIn, 59493},
    {Comparison::Contains, 59482},
    {Comparison::NotContains, 59483},
}};

std::span<const OperatorEntry> OperatorsOf(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Real: return kNumberOperators;
    case ValueKind::DateTime: return kDateOperators;
    case ValueKind::Text:
    case ValueKind::Code: return kTextOperators;
    }
    // Reached only by a value outside the enumeration. The empty table then makes OperatorEntryOf
    // refuse whatever code is asked for.
    return {};
}

const OperatorEntry *OperatorEntryOf(ValueKind kind, int op)
{
    const auto table = OperatorsOf(kind);
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (op < 0 || op >= int(table.size()))
        return nullptr;
    return &table[size_t(op)];
}

// Strips only the space character, not tabs or line breaks. The result is a view into the caller's
// text, so that text must outlive it.
QStringView TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

int TwoDigitYear(int year)
{
    // 29 gives 2029 and 30 gives 1930.
    return year < 30 ? 2000 + year : 1900 + year;
}

// The patterns in ReadFilterDate check only the number of digits, so 13/45/2020 gets this far. An
// invalid value becomes none here.
std::optional<core::OleDateTime> DateFromParts(int year, int month, int day, int hour, int minute, int second)
{
    const core::OleDateTime value = core::OleDateTime::fromParts(year, month, day, hour, minute, second);
    return value.isValid() ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<Comparison> ComparisonOf(ValueKind kind, int op)
{
    const OperatorEntry *entry = OperatorEntryOf(kind, op);
    return entry ? std::optional(entry->comparison) : std::nullopt;
}

int OperatorCount(ValueKind kind)
{
    return int(OperatorsOf(kind).size());
}

QString GetFilterOperatorName(ValueKind kind, int op)
{
    const OperatorEntry *entry = OperatorEntryOf(kind, op);
    return entry ? resources::LoadResourceString(entry->nameId) : QString();
}

bool IsDateSet(const core::OleDateTime &value)
{
    // Only a day count of exactly zero is the zero date; 1899-12-30 with a time of day has a
    // fraction and counts as set.
    return value.isValid() && value.days() != 0.0;
}

std::optional<FilterMoment> MomentOf(const core::OleDateTime &value)
{
    if (!IsDateSet(value))
        return std::nullopt;
    // From 1970 on the day count is positive: a cast truncates and adding a half rounds.
    const double days = std::max(value.days(), kFirstDayOf1970);
    const qint64 whole = qint64(days);
    // A day count of 25569.5 gives 25569 * 86400 + 43200 = 2209204800. Rounding to the nearest
    // second absorbs the small error of a time stored as a fraction of a day; a cast alone could
    // lose a second and break equality.
    return whole * kSecondsPerDay + qint64((days - double(whole)) * kSecondsPerDay + 0.5);
}

QString FormatFilterDate(const core::OleDateTime &value)
{
    if (!value.isValid())
        return {};
    return value.format(QStringLiteral("%Y-%m-%d %H:%M:%S"));
}

std::optional<core::OleDateTime> ReadFilterDate(QStringView text)
{
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression us(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?: +(\d{1,2}):(\d{2})(?::(\d{2}))?(?: *([AaPp])[Mm])?)?$)"));
    const QStringView trimmed = TrimBlanks(text);
    // A group that took no part in the match gives an empty view, which reads as 0. That is how a
    // missing time becomes midnight and missing seconds become 0.
    const auto number = [](const QRegularExpressionMatch &match, int group) {
        return match.capturedView(group).toInt();
    };
    if (const QRegularExpressionMatch m = iso.match(trimmed.toString()); m.hasMatch())
        return DateFromParts(number(m, 1), number(m, 2), number(m, 3), number(m, 4), number(m, 5), number(m, 6));
    const QRegularExpressionMatch m = us.match(trimmed.toString());
    if (!m.hasMatch())
        return std::nullopt;
    // This view, like the one for the AM/PM letter, points into the match m, which therefore has
    // to stay alive while they are used.
    const QStringView yearText = m.capturedView(3);
    const int year = yearText.size() == 2 ? TwoDigitYear(yearText.toInt()) : yearText.toInt();
    int hour = number(m, 4);
    if (const QStringView half = m.capturedView(7); !half.isEmpty()) {
        // With AM or PM the hour must be 1 to 12; without it the hour is taken as a 24-hour value.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool afternoon = half.compare(u"p", Qt::CaseInsensitive) == 0;
        // The remainder turns 12 into 0 first: 12 AM is 0, 12 PM is 12 and 1 PM is 13.
        hour = hour % 12 + (afternoon ? 12 : 0);
    }
    return DateFromParts(year, number(m, 1), number(m, 2), hour, number(m, 5), number(m, 6));
}

// Rounds halves away from zero by adding half with the sign of the value before the cast
// truncates: 2.346 gives 234.6, then 235.1, then 2.35, and -2.346 gives -2.35. The test is written
// as a negated "less than" because a comparison with NaN is false, so NaN also returns unchanged
// instead of reaching the cast.
double RoundToShownDecimals(double value)
{
    const double hundredths = value * 100.0;
    if (!(std::fabs(hundredths) < 9.0e15)) // too large for an integer, or not a number
        return value;
    return double(qint64(hundredths + (hundredths < 0 ? -0.5 : 0.5))) / 100.0;
}

std::optional<ConditionTest> ConditionTest::Read(ValueKind kind, int op, const QString &value)
{
    const std::optional<Comparison> comparison = ComparisonOf(kind, op);
    if (!comparison)
        return std::nullopt;
    ConditionTest test;
    test.m_comparison = *comparison;
    const bool listed = test.m_comparison == Comparison::In || test.m_comparison == Comparison::NotIn;
    // An empty value splits into one empty item, not into none. The number kinds drop it below,
    // while the text kinds keep it, so "In" with an empty value finds records with a blank text.
    const QStringList items = listed ? value.split(u',') : QStringList();
    switch (kind) {
    case ValueKind::Integer:
        test.m_integer = records::TextToInt(value);
        for (const QString &item : items) {
            bool ok = false;
            const qint64 number = TrimBlanks(item).toLongLong(&ok);
            // Items that do not read as a number are left out without failing the condition: "1,
            // x, 3" lists 1 and 3. If nothing is left, "In" holds for no record and "Not in" for
            // every one.
            if (ok)
                test.m_integerItems.push_back(number);
        }
        break;
    case ValueKind::Real:
        test.m_real = records::TextToDouble(value);
        for (const QString &item : items) {
            bool ok = false;
            const double number = TrimBlanks(item).toDouble(&ok);
            if (ok)
                test.m_realItems.push_back(number);
        }
        break;
    case ValueKind::DateTime:
        if (TrimBlanks(value).isEmpty()) {
            test.m_always = true;
        } else {
            const std::optional<core::OleDateTime> date = ReadFilterDate(value);
            if (!date)
                return std::nullopt;
            test.m_moment = *MomentOf(*date);
        }
        break;
    case ValueKind::Text:
    case ValueKind::Code:
        test.m_text = TrimBlanks(value).toString();
        for (const QString &item : items)
            test.m_textItems.push_back(TrimBlanks(item).toString());
        break;
    }
    return test;
}

std::optional<ConditionTest> ConditionTest::ReadInteger(int op, qint64 value)
{
    // Goes through text so that the operator lookup and the parsing, including a one-item list,
    // stay the same as for a stored condition.
    return Read(ValueKind::Integer, op, QString::number(value));
}

template<typename T>
bool ConditionTest::Compare(const T &record, const T &condition) const
{
    switch (m_comparison) {
    case Comparison::Equal: return record == condition;
    case Comparison::NotEqual: return record != condition;
    case Comparison::LessOrEqual: return record <= condition;
    case Comparison::GreaterOrEqual: return record >= condition;
    case Comparison::Greater: return record > condition;
    case Comparison::Less: return record < condition;
    // The list and contains comparisons have no meaning between two single values; the Holds
    // overloads that can meet them branch off before calling this.
    default: return false;
    }
}

template<typename T>
bool ConditionTest::Listed(const T &record, const std::vector<T> &items) const
{
    const bool found = std::find(items.begin(), items.end(), record) != items.end();
    return m_comparison == Comparison::In ? found : !found;
}

// The overload must fit the kind the test was read for, since Read leaves the members of the other
// kinds at their defaults.
bool ConditionTest::Holds(qint64 integer) const
{
    if (m_comparison == Comparison::In || m_comparison == Comparison::NotIn)
        return Listed(integer, m_integerItems);
    return Compare(integer, m_integer);
}

bool ConditionTest::Holds(double real) const
{
    // Rounding lets a condition of 2.35 find a record holding 2.346, which is shown as 2.35.
    const double shown = RoundToShownDecimals(real);
    if (m_comparison == Comparison::In || m_comparison == Comparison::NotIn) {
        // Listed compares exactly, so the search is done here with the items rounded as well.
        const bool found = std::any_of(m_realItems.begin(), m_realItems.end(),
                                       [shown](double item) { return RoundToShownDecimals(item) == shown; });
        return m_comparison == Comparison::In ? found : !found;
    }
    return Compare(shown, m_real);
}

bool ConditionTest::Holds(std::optional<FilterMoment> moment) const
{
    // A missing date on either side passes whatever the operator is, "Is not" included.
    if (m_always || !moment)
        return true;
    return Compare(*moment, m_moment);
}

bool ConditionTest::Holds(QStringView text) const
{
    const QStringView record = TrimBlanks(text);
    switch (m_comparison) {
    case Comparison::In:
    case Comparison::NotIn: {
        const bool found = std::any_of(m_textItems.begin(), m_textItems.end(),
                                       [record](const QString &item) { return record == item; });
        return m_comparison == Comparison::In ? found : !found;
    }
    case Comparison::Contains: return record.contains(m_text);
    case Comparison::NotContains: return !record.contains(m_text);
    // The sign of the text comparison is set against 0, so one switch serves the ordering of texts
    // too: "a" against "b" is negative, and Less holds.
    default: return Compare(record.compare(m_text), 0);
    }
}

// Parses the condition on each call; for many records, read one ConditionTest and reuse it. The
// condition is read first, so one that is not a date fails even for a record with an empty date.
bool CompareFilterValue(const QString &recordText, const QString &conditionText, ValueKind kind, int op)
{
    const std::optional<ConditionTest> test = ConditionTest::Read(kind, op, conditionText);
    if (!test)
        return false;
    switch (kind) {
    case ValueKind::Integer: return test->Holds(qint64(records::TextToInt(recordText)));
    case ValueKind::Real: return test->Holds(records::TextToDouble(recordText));
    case ValueKind::DateTime: {
        // Must come before ReadFilterDate, which gives none for an empty text and would make the
        // record fail.
        if (TrimBlanks(recordText).isEmpty())
            return true;
        const std::optional<core::OleDateTime> date = ReadFilterDate(recordText);
        return date && test->Holds(MomentOf(*date));
    }
    case ValueKind::Text:
    case ValueKind::Code: return test->Holds(QStringView(recordText));
    }
    return false;
}

} // namespace vuvidovur::filters

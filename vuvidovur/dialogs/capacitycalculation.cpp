/*
 * Asks the ERP system for the hours the engineers have and the work and travel that orders and
 * plans need, and keeps the answers in the object for its accessors. Calculate must run first:
 * CalculateWeekly reuses its capacity lines, its skill clause and its flag for too many skills.
 * Both start with CheckSelections and ask the ERP nothing when it refuses. The selection texts
 * come from the settings and are built anew in each run.
 */
#include "vuvidovur/dialogs/capacitycalculation.h"

#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/resources/stringtable.h"

#include <QRegularExpression>

#include <algorithm>

namespace vuvidovur::dialogs {

using records::CapacityLineRec;
using records::CCapacityLineList;
using records::EpochSeconds;
using resources::LoadResourceString;

namespace {

// Character 1 separates the records of an ERP answer, character 2 the fields within one record.
constexpr QChar kRecordSeparator(1);
constexpr QChar kFieldSeparator(2);

} // namespace

QStringList AvailabilityTypeItems(const CCapacityLineList &lines)
{
    QStringList items{LoadResourceString(analysistext::kAllTypes)};
    for (const CapacityLineRec &line : lines) {
        const QString type = TypeText(line.texts[capacityfield::kTypeCode]);
        // The comparison is by beginning, so the order of the lines matters: after "AB" a type "A"
        // is left out, while "A" followed by "AB" gives two items.
        if (FindItemStartingWith(items, type) < 0)
            items << type;
    }
    return items;
}

int FindItemStartingWith(const QStringList &items, const QString &text)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

double SumAvailableHours(const CCapacityLineList &lines, const QStringList &types, bool allTypes)
{
    double hours = 0;
    for (const CapacityLineRec &line : lines)
        if (allTypes || types.contains(TypeText(line.texts[capacityfield::kTypeCode])))
            hours += line.numbers[capacityfield::kHours];
    return hours;
}

// Only references are kept, so the three objects must outlive this one. A later change to the
// engineers or settings takes effect in the next computation.
CapacityCalculation::CapacityCalculation(links::CErpCommand &erp, const records::CEmployeeList &engineers,
                                         const records::UserSettingsRec &settings)
    : m_erp(erp)
    , m_engineers(engineers)
    , m_settings(settings)
{
}

CapacityCalculation::Outcome CapacityCalculation::CheckSelections(EpochSeconds start, EpochSeconds end)
{
    // Cleared before the checks, so that a code refused in an earlier run does not remain. A
    // period whose start equals its end passes.
    m_refusedCode.clear();
    if (end < start)
        return Outcome::EndBeforeStart;
    if (const auto code = UnsendableCode({m_settings.scse, m_settings.sase, m_settings.skse})) {
        m_refusedCode = *code;
        return Outcome::UnsendableCode;
    }
    return Outcome::Done;
}

// Adds to m_capacityLines and m_available without resetting them; Calculate empties both first, or
// the hours of two runs would add up.
void CapacityCalculation::ReadAvailableCapacity(EpochSeconds start, EpochSeconds end)
{
    for (const records::EmployeeRec &engineer : m_engineers) {
        QString capacity;
        m_erp.GetActualCapacity(engineer, start, end, capacity);
        // With <1> and <2> for the separators, "N<2>8<1>O<2>2<1>" gives two lines, N with 8 hours
        // and O with 2, and adds 10 to the total. The empty piece after the last separator is
        // skipped. A record with a blank type is kept, because its field separator does not count
        // as a blank.
        for (const QString &record : capacity.split(kRecordSeparator)) {
            if (record.trimmed().isEmpty())
                continue;
            CapacityLineRec line;
            line.texts[capacityfield::kEngineerCode] = engineer.emno;
            line.texts[capacityfield::kEngineerName] = engineer.dsca;
            // The code is stored untrimmed, since CalculateWeekly sends it back to the ERP as it
            // came.
            line.texts[capacityfield::kTypeCode] = record.section(kFieldSeparator, 0, 0);
            line.numbers[capacityfield::kHours] =
                records::TextToDouble(record.section(kFieldSeparator, 1, 1).trimmed());
            m_capacityLines.Add(line);
            m_available += line.numbers[capacityfield::kHours];
        }
    }
}

CapacityCalculation::Outcome CapacityCalculation::Calculate(EpochSeconds start, EpochSeconds end,
                                                            SkillCondition condition)
{
    if (const Outcome refused = CheckSelections(start, end); refused != Outcome::Done)
        return refused;
    m_capacityLines.RemoveAll();
    m_available = 0;
    ReadAvailableCapacity(start, end);

    // Both results go into members because CalculateWeekly takes no skill condition of its own and
    // relies on them.
    const SkillClause clause = BuildSkillClause(condition, m_settings.skse);
    m_strSkillClause = clause.text;
    m_bTooManySkills = clause.tooManySkills;
    const QString orders = BuildOrderSelection(m_settings.scse, m_settings.sase);
    const QString plans = BuildPlanSelection(m_settings.scse, m_settings.sase, m_strSkillClause);
    if (ExceedsSelectionLimit(m_strSkillClause, orders))
        return Outcome::SelectionTooLong;

    // With too many skills no work is asked for, and this reset makes all four figures 0.
    m_required = {};
    if (!m_bTooManySkills) {
        m_erp.GetCumulativeOrderDurationByWeek(orders, m_strSkillClause, start, end, m_required.orderWork,
                                               m_required.orderTravel);
        m_erp.GetCumulativePlansDurationByWeek(plans, start, end, m_required.planWork, m_required.planTravel);
        // Each figure is raised to 0 by itself before anything is summed: -1.5 and 4 count as 0
        // and 4, so a negative answer cannot reduce the total.
        for (double *figure :
             {&m_required.orderWork, &m_required.orderTravel, &m_required.planWork, &m_required.planTravel})
            *figure = std::max(*figure, 0.0);
    }
    return Outcome::Done;
}

// Appends exactly one field to each of the four texts, so the same position means the same week in
// all of them. It has to be called in the order of the weeks.
void CapacityCalculation::AppendWeek(const QString &orderSelection, const QString &planSelection, EpochSeconds first,
                                     EpochSeconds last)
{
    double work = 0, travel = 0;
    m_erp.GetCumulativeOrderDurationByWeek(orderSelection, m_strSkillClause, first, last, work, travel);
    m_weekly.orderWork += DoubleFigure(work) + kRecordSeparator;
    m_weekly.orderTravel += DoubleFigure(travel) + kRecordSeparator;
    // Reset so that the orders' figures cannot pass for the plans' figures if the second call
    // leaves them unset.
    work = travel = 0;
    m_erp.GetCumulativePlansDurationByWeek(planSelection, first, last, work, travel);
    m_weekly.planWork += DoubleFigure(work) + kRecordSeparator;
    m_weekly.planTravel += DoubleFigure(travel) + kRecordSeparator;
}

CapacityCalculation::Outcome
CapacityCalculation::CalculateWeekly(EpochSeconds start, EpochSeconds end,
                                     const std::function<bool(const QString &typeText)> &counted)
{
    if (const Outcome refused = CheckSelections(start, end); refused != Outcome::Done)
        return refused;
    m_weekly = {};
    for (const CapacityLineRec &line : m_capacityLines) {
        if (!counted(TypeText(line.texts[capacityfield::kTypeCode])))
            continue;
        records::EmployeeRec engineer;
        engineer.emno = line.texts[capacityfield::kEngineerCode];
        // The weekly line starts as a copy, keeping engineer, type and total hours; only the
        // per-week text is replaced.
        CapacityLineRec weekly = line;
        m_erp.GetActualCapacityPerWeek(engineer, start, end, line.texts[capacityfield::kTypeCode],
                                       weekly.texts[capacityfield::kWeeklyHours]);
        m_weekly.lines.Add(weekly);
    }

    // The week and year of the start date are the base from which the loop below works out the
    // year of each week.
    qint32 firstWeek = 0, year = 0;
    m_erp.GetWeekNumbers(start, firstWeek, year);
    m_erp.GetActualWeeks(start, end, m_weekly.weeks);

    const QString orders = BuildOrderSelection(m_settings.scse, m_settings.sase);
    const QString plans = BuildPlanSelection(m_settings.scse, m_settings.sase, m_strSkillClause);
    if (ExceedsSelectionLimit(m_strSkillClause, orders))
        return Outcome::SelectionTooLong;

    for (const QString &field :
         m_weekly.weeks.split(QRegularExpression(QStringLiteral("[\\x{1}\\x{2}]")), Qt::SkipEmptyParts)) {
        const qint32 week = records::TextToInt(field.trimmed());
        if (week < firstWeek) {
            // A later week with a lower number lies in the next year.
            ++year;
            // For a period starting in week 51 with weeks 51, 52, 1, 2, week 1 is below 51 and
            // moves the year on. With the limit now 2, week 2 and later ones stay in that year,
            // and the next week 1 moves it on again.
            firstWeek = 2;
        }
        qint32 first = 0, last = 0;
        m_erp.GetStartOfFirstWeek(week, year, first, last);
        // With too many skills the four texts stay empty, while the weeks and the available hours
        // are still filled.
        if (!m_bTooManySkills)
            AppendWeek(orders, plans, first, last);
    }
    return Outcome::Done;
}

} // namespace vuvidovur::dialogs

#pragma once

#include "vuvidovur/dialogs/analysistables.h"
#include "vuvidovur/dialogs/capacityselection.h"
#include "vuvidovur/records/capacityline.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/usersettings.h"

#include <functional>

namespace vuvidovur::links {
class CErpCommand;
}

namespace vuvidovur::dialogs {

// The availability types of the calculator's check list: "[  ALL  ]" first, then every type of
// the lines ("[BLANK]" for a blank one), each once (a text is left out when an item already
// begins with it, ignoring letter case).
QStringList AvailabilityTypeItems(const records::CCapacityLineList &lines);
// The first item that begins with the text (ignoring letter case), or -1.
int FindItemStartingWith(const QStringList &items, const QString &text);
// The hours of the lines whose type text is one of `types` ("[BLANK]" standing for a blank
// code); of all lines when `allTypes`.
double SumAvailableHours(const records::CCapacityLineList &lines, const QStringList &types, bool allTypes);

// The figures of the capacity calculator, asked of the ERP system: the hours the board's
// engineers have available in a period, and the work and travel that the service orders and
// planned activities of the dispatcher's selection require, in total and week by week.
class CapacityCalculation
{
public:
    enum class Outcome {
        Done,
        EndBeforeStart, // nothing asked
        UnsendableCode, // a selected code cannot travel in the call text; nothing asked
        SelectionTooLong, // the selection texts are longer than the ERP takes; no work asked
    };

    struct Required
    {
        double orderWork = 0, orderTravel = 0, planWork = 0, planTravel = 0;
        double Total() const { return orderWork + orderTravel + planWork + planTravel; }
    };

    CapacityCalculation(links::CErpCommand &erp, const records::CEmployeeList &engineers,
                        const records::UserSettingsRec &settings);

    // Available hours of every engineer and type, and the required work (never below 0).
    Outcome Calculate(records::EpochSeconds start, records::EpochSeconds end, SkillCondition condition);
    // The same week by week, for the lines of the last Calculate whose type `counted` accepts
    // (given the type text) and with its skill clause.
    Outcome CalculateWeekly(records::EpochSeconds start, records::EpochSeconds end,
                            const std::function<bool(const QString &typeText)> &counted);

    const records::CCapacityLineList &CapacityLines() const { return m_capacityLines; }
    double AvailableHours() const { return m_available; }
    const Required &RequiredCapacity() const { return m_required; }
    const WeeklyFigures &Weekly() const { return m_weekly; }
    const QString &SkillClauseText() const { return m_strSkillClause; }
    bool TooManySkills() const { return m_bTooManySkills; }
    // The code that made the last computation refuse.
    const QString &RefusedCode() const { return m_refusedCode; }

private:
    Outcome CheckSelections(records::EpochSeconds start, records::EpochSeconds end);
    void ReadAvailableCapacity(records::EpochSeconds start, records::EpochSeconds end);
    void AppendWeek(const QString &orderSelection, const QString &planSelection, records::EpochSeconds first,
                    records::EpochSeconds last);

    links::CErpCommand &m_erp;
    const records::CEmployeeList &m_engineers;
    const records::UserSettingsRec &m_settings;
    records::CCapacityLineList m_capacityLines;
    double m_available = 0;
    Required m_required;
    WeeklyFigures m_weekly;
    QString m_strSkillClause;
    bool m_bTooManySkills = false;
    QString m_refusedCode;
};

} // namespace vuvidovur::dialogs

#pragma once

#include "vuvidovur/resources/stringtable.h"

#include <QString>
#include <QStringList>

namespace vuvidovur::actions {

// The string-table ids of the texts the planning actions show.
namespace text {
inline constexpr int OrderBetweenConfigurations = 59214;
inline constexpr int SaveOrder = 59215;
inline constexpr int OrderOfSeveralEngineers = 59218;
inline constexpr int OrderNotSaved = 59219;
inline constexpr int SaveActivity = 59220;
inline constexpr int SavePlannedActivity = 59221;
inline constexpr int ActivityBetweenObjects = 59222;
inline constexpr int PlanBetweenObjects = 59223;
inline constexpr int PlanBetweenConfigurations = 59224;
inline constexpr int OrderCannotBeMoved = 59225;
inline constexpr int StartBeforeEarliestStart = 59425;
inline constexpr int FinishAfterLatestFinish = 59428;
inline constexpr int OrderStaffing = 59557;
inline constexpr int ActivityStaffing = 59558;
inline constexpr int ActivityNotSaved = 59559;
inline constexpr int ActivityCannotBeMoved = 59563;
// Texts of this board beyond the design's table.
inline constexpr int ActualTimesCannotMove = 59700;
inline constexpr int LocalWriteFailed = 59701;
inline constexpr int TransferRefused = 59702;
inline constexpr int CheckingOverlap = 59703;
inline constexpr int SavingOrder = 59704;
inline constexpr int UnreadableErpAnswer = 59732;
} // namespace text

inline QString Text(int id)
{
    return resources::LoadResourceString(id);
}

} // namespace vuvidovur::actions

namespace vuvidovur::actions {
// A text of the design's table with each "%s" replaced by the next value, in order.
QString FillDesignText(QString pattern, const QStringList &values);
} // namespace vuvidovur::actions

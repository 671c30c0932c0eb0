#pragma once

namespace vuvidovur::board {

// The seven views of the planning board: what its rows and bars stand for.
inline constexpr int kViewOrdersByEngineer = 0;
inline constexpr int kViewOrdersByConfiguration = 1;
inline constexpr int kViewActivitiesByEngineer = 2;
inline constexpr int kViewActivitiesByObject = 3;
inline constexpr int kViewPlansByConfiguration = 4;
inline constexpr int kViewPlansByObject = 5;
inline constexpr int kViewActivitiesByOrder = 6;

// Views whose rows are engineers and whose activity bars stand for assignment lines.
inline bool ShowsAssignmentLines(int viewType)
{
    return viewType == kViewActivitiesByEngineer || viewType == kViewActivitiesByOrder;
}

} // namespace vuvidovur::board

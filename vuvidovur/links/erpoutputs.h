#pragma once

namespace vuvidovur::links {

// The fixed parts of the ERP functions' argument lists: the sizes in blanks of the output text
// buffers, and the values that hold the place of an output number.

// Records
inline constexpr int kRecordBlanks = 399; // an activity or planned-activity record; a reschedule's record
inline constexpr int kOrderRecordBlanks = 199; // an order record of a session (order details, GSRP)
inline constexpr int kOrderDetailsBlanks = 99; // the full order details
inline constexpr int kListBlanks = 999; // a list of records or figures (activities, assignments, weeks)
inline constexpr int kEngineerListBlanks = 599; // the engineers of an order
inline constexpr int kMessageBlanks = 131; // a reschedule's or release's message
inline constexpr int kRemovalReplyBlanks = 99; // the reply to the removal of an engineer
// Figures
inline constexpr int kCapacityBlanks = 599; // an engineer's actual capacity
inline constexpr int kParameterBlanks = 99; // the parameter data
inline constexpr int kTimeUnitBlanks = 9; // the labour-rate time unit
inline constexpr int kWeekStartBlanks = 14; // each start of the first week
inline constexpr int kHoursBlanks = 19; // each cumulative duration in hours

// Placeholders of output numbers.
inline constexpr int kNumberPlace = 0;
inline constexpr double kRealPlace = 0.1;
// The cumulative durations are asked for one selection text at a time.
inline constexpr int kOneSelection = 1;

} // namespace vuvidovur::links

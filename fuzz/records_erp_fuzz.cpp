// The board's parsers of the records the ERP client returns (fields split by the
// characters 1 and 2); the first byte picks the record.

#include "fuzzinput.h"

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/assignment.h"
#include "vuvidovur/records/capacityline.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

#include <iterator>

using namespace vuvidovur::records;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Parser = void (*)(const QString &text);
    static const Parser parsers[] = {
        [](const QString &text) { ServiceOrderRec().Parse(text); },
        [](const QString &text) { ActivityRec().Parse(text); },
        [](const QString &text) { ActivityRec().ParseTimes(text); },
        [](const QString &text) { ActivityRec().ParseAssignment(text); },
        [](const QString &text) { PlannedActivityRec().Parse(text); },
        [](const QString &text) { AssignmentRec().Parse(text); },
        [](const QString &text) { CapacityLineRec().Parse(text); },
    };
    if (size > 0)
        parsers[data[0] % std::size(parsers)](fuzz::textOf(data + 1, size - 1));
    return 0;
}

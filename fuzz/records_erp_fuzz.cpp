// The board's parsers of the records the ERP client returns (fields split by the
// characters 1 and 2); the first byte picks the record.

#include "fuzzinput.h"

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/assignment.h"
#include "vuvidovur/records/capacityline.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = fuzz::textOf(data + 1, size - 1);
    switch (data[0] % 7) {
    case 0:
        ServiceOrderRec().Parse(text);
        break;
    case 1:
        ActivityRec().Parse(text);
        break;
    case 2:
        ActivityRec().ParseTimes(text);
        break;
    case 3:
        ActivityRec().ParseAssignment(text);
        break;
    case 4:
        PlannedActivityRec().Parse(text);
        break;
    case 5:
        AssignmentRec().Parse(text);
        break;
    default:
        CapacityLineRec().Parse(text);
        break;
    }
    return 0;
}

// The data copy's argument text, fed any text a command line could carry.

#include "fuzzinput.h"

#include "datacopy/copyarguments.h"

// Cuts the text into fields, has them parsed, and checks whichever way the parse ends: the ranges
// and combinations of an accepted result, or the error number and description of a RunError. An
// exception of another type is not caught here, so it ends the run as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList fields = datacopy::SplitArgumentText(fuzz::textOf(data, size));
    try {
        const datacopy::CopyArguments a = datacopy::ParseCopyArguments(fields);
        fuzz::expect(fields.size() >= 9, "an accepted text has nine fields or more");
        fuzz::expect((a.tableId >= 1 && a.tableId <= 19) || a.tableId == 98 || a.tableId == 99, "a known table id");
        fuzz::expect(a.method == 1 || a.method == 2, "method 1 or 2");
        fuzz::expect(a.platform == 1 || a.platform == 2, "platform 1 or 2");
        // Both flags may be off together; only both on breaks the promise. The task id is looked
        // at just for a reporting run, where 0 passes.
        fuzz::expect(!(a.standalone && a.reporting), "a standalone run reports to no task");
        fuzz::expect(!a.reporting || a.taskId >= 0, "a reporting run has a task");
    } catch (const datacopy::RunError &error) {
        const int n = error.number();
        fuzz::expect(n == datacopy::kWrongFieldCount || n == datacopy::kBadTableId || n == datacopy::kBadMethod
                         || n == datacopy::kBadTaskId || n == datacopy::kBadPlatform,
                     "a refusal carries one of the start's error numbers");
        fuzz::expect(!error.description().isEmpty(), "a refusal says why");
    }
    return 0;
}

// The calendar horizon file VTX_CAL.INI, fed any content the file could hold.

#include "fuzzinput.h"

#include "datacopy/copyhelpers.h"

#include <limits>

// Parses the bytes as the file's content and holds the day count against two rules, one on its
// range and one on content that sets no value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const int days = datacopy::ParseCalendarHorizon(content);
    fuzz::expect(days >= std::numeric_limits<qint16>::min() && days <= std::numeric_limits<qint16>::max(),
                 "the horizon is a 16-bit number of days");
    // Without a line feed indexOf gives -1 and the whole content counts as the first line.
    const qsizetype lineEnd = content.indexOf('\n');
    if (!content.left(lineEnd < 0 ? content.size() : lineEnd).contains('='))
        fuzz::expect(days == datacopy::kDefaultCalendarHorizon, "a first line without '=' gives the default");
    return 0;
}

// The bridge from T-SQL text to each engine's dialect, fed any statement text.

#include "fuzzinput.h"

#include "platform/odbc/dialectbridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = fuzz::textOf(data, size);
    for (const odbc::Engine engine : {odbc::Engine::SQLite, odbc::Engine::PostgreSQL}) {
        const QString bridged = odbc::bridgeTSql(sql, engine);
        fuzz::expect(!sql.isValidUtf16() || bridged.isValidUtf16(), "valid text stays valid");
    }
    return 0;
}

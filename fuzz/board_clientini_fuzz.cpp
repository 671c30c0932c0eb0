// The client ini file vtx.ini, fed any content the file could hold: the reader never breaks,
// and whatever it reads, the writer writes so that it reads back the same.

#include "fuzzinput.h"

#include "vuvidovur/database/clientini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace vuvidovur::database;

namespace {

QString scratchFile(const char *name)
{
    return QDir::tempPath()
           + QStringLiteral("/fuzz-vtxini-%1-%2.ini").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name));
}

bool sameValues(const ClientIniValues &a, const ClientIniValues &b)
{
    return a.login == b.login && a.dsn == b.dsn && a.database == b.database && a.setting == b.setting
           && a.platform == b.platform;
}

bool allValid(const ClientIniValues &v)
{
    return v.login.isValidUtf16() && v.dsn.isValidUtf16() && v.database.isValidUtf16() && v.setting.isValidUtf16()
           && v.platform.isValidUtf16();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString input = scratchFile("in");
    static const QString output = scratchFile("out");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    ClientIniValues read;
    fuzz::expect(ReadClientIniFile(input, read), "a file that exists is read");
    // A file in another encoding may decode to texts that are not valid Unicode; the writer
    // cannot keep those, so the round trip is promised for valid texts only.
    if (!allValid(read))
        return 0;
    fuzz::expect(WriteClientIniFile(output, read), "the values are written");
    ClientIniValues again;
    fuzz::expect(ReadClientIniFile(output, again), "the written file is read");
    fuzz::expect(sameValues(read, again), "every value reads back as written");
    return 0;
}

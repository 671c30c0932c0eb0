// The client ini file vtx.ini, fed any content the file could hold: the reader never breaks,
// and whatever it reads, the writer writes so that it reads back the same. The same bytes,
// split at zero bytes, are also taken as five values from anywhere (a settings code from the
// database, a login typed in the dialog): the writer either refuses them and leaves the file
// as it was, or writes them so that they read back the same, so no value can add or change a
// key.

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

// Five values from the bytes, split at zero bytes (missing ones empty).
ClientIniValues valuesOf(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const auto part = [&parts](int i) { return i < parts.size() ? QString::fromUtf8(parts[i]) : QString(); };
    return {part(0), part(1), part(2), part(3), part(4)};
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void expectWrittenAsGivenOrRefused(const ClientIniValues &given, const QString &path)
{
    const ClientIniValues kept{QStringLiteral("kept"), QStringLiteral("kept"), {}, {}, QStringLiteral("1")};
    fuzz::expect(WriteClientIniFile(path, kept), "plain values are written");
    const QByteArray before = contentOf(path);
    const bool writable = IsClientIniValue(given.login) && IsClientIniValue(given.dsn)
                          && IsClientIniValue(given.database) && IsClientIniValue(given.setting)
                          && IsClientIniValue(given.platform);
    if (!WriteClientIniFile(path, given)) {
        fuzz::expect(!writable, "values without control characters are written");
        fuzz::expect(contentOf(path) == before, "a refused write leaves the file as it was");
        return;
    }
    fuzz::expect(writable, "a value with a control character is refused");
    ClientIniValues back;
    fuzz::expect(ReadClientIniFile(path, back), "the written file is read");
    fuzz::expect(sameValues(given, back), "every written value reads back as given");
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

    const ClientIniValues given = valuesOf(data, size);
    if (allValid(given))
        expectWrittenAsGivenOrRefused(given, output);

    ClientIniValues read;
    fuzz::expect(ReadClientIniFile(input, read), "a file that exists is read");
    // A file in another encoding may decode to texts that are not valid Unicode; the writer
    // cannot keep those, so the round trip is promised for valid texts only.
    if (!allValid(read))
        return 0;
    expectWrittenAsGivenOrRefused(read, output);
    return 0;
}

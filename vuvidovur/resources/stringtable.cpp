#include "vuvidovur/resources/stringtable.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace vuvidovur::resources {

namespace {

struct StringEntry
{
    int id;
    const char *text; // UTF-8
};

// Keep sorted by id: the lookup searches it by halves.
constexpr StringEntry kStringTable[] = {
    {57344, "Ostrel Tarvex"},
    {59206, "Yes"},
    {59207, "No"},
    {59213, "Ostrel Tarvex"},
    {59276, "Free"},
    {59277, "Planned"},
    {59278, "Released"},
    {59279, "Canceled"},
    {59280, "Completed"},
    {59281, "Costed"},
    {59282, "Closed"},
    {59287, "Final"},
    {59304, "Settings ID Not Found."},
    {59311, "User Settings ID Is Empty"},
    {59407, "Invalid Velm Configuration File"},
    {59569, "Velm Configuration Files(*.rzc)|*.rzc|"},
    {59600, "Please verify the data you have entered."},
    {59601, "The VTX Client is unable to connect to the Server. Please contact your system administrator."},
    {59602, "Schema"},
    {59603, "Database"},
};

static_assert(std::is_sorted(std::begin(kStringTable), std::end(kStringTable),
                             [](const StringEntry &a, const StringEntry &b) { return a.id < b.id; }),
              "string table must stay sorted by id");

struct Translations
{
    std::mutex mutex;
    QHash<int, QString> texts;
};

Translations &translations()
{
    static Translations instance;
    return instance;
}

} // namespace

QString LoadResourceString(int id)
{
    {
        Translations &t = translations();
        const std::lock_guard lock(t.mutex);
        const auto it = t.texts.constFind(id);
        if (it != t.texts.constEnd())
            return *it;
    }
    const auto entry = std::lower_bound(std::begin(kStringTable), std::end(kStringTable), id,
                                        [](const StringEntry &e, int wanted) { return e.id < wanted; });
    if (entry == std::end(kStringTable) || entry->id != id)
        return {};
    return QString::fromUtf8(entry->text);
}

void InstallTranslatedStrings(const QHash<int, QString> &texts)
{
    Translations &t = translations();
    const std::lock_guard lock(t.mutex);
    t.texts = texts;
}

} // namespace vuvidovur::resources

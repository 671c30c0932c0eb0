/*
 * Decides which columns a save may change and carries them over. A mode selects pages, a page
 * selects column names, and CopyColumns finds the record member behind each name and copies its
 * value. MergeSheetValues runs this chain on top of the stored record, so the tables below are
 * what limits a save. Their names must match the record's own column names exactly, including
 * case.
 */
#include "vuvidovur/dialogs/settingsmerge.h"

#include <algorithm>
#include <cstring>

namespace vuvidovur::settingsui {

using records::UserSettingsRec;

namespace {

constexpr SettingsPage kAllPagesOrder[] = {SettingsPage::General,   SettingsPage::Order,   SettingsPage::Plan,
                                           SettingsPage::Selection, SettingsPage::Refresh, SettingsPage::Colors};
constexpr SettingsPage kColorPagesOrder[] = {SettingsPage::Order, SettingsPage::Plan, SettingsPage::Colors};

// The settings ID "seco" is itself a General column, so a merge with that page takes the ID from
// the edited record, while the other pages leave the stored one.
constexpr const char *kGeneralColumns[] = {"seco",
                                           "dsca",
                                           "vers",
                                           "pbst",
                                           "pbet",
                                           "tost",
                                           "toet",
                                           "uset",
                                           "rzpa",
                                           "vidt",
                                           "vitt",
                                           "dspr",
                                           "crla",
                                           "grid",
                                           "plmd",
                                           "txapath",
                                           "txaenginemachine"};
// No column name stands in two page tables, so one page's copy cannot overwrite another's.
constexpr const char *kOrderColumns[] = {"vfro", "vplo", "vrlo", "vcao", "vcmo", "vcoo", "vclo", "cfro",
                                         "cplo", "crlo", "ccao", "ccmo", "ccoo", "cclo", "sybl", "syem",
                                         "syap", "syaa", "dsuo", "dsua", "obdc", "abdc"};
constexpr const char *kPlanColumns[] = {"vfrp", "vrlp", "vfip", "vtrp", "vcmp", "cfrp", "crlp", "cflp",
                                        "ctrp", "ccmp", "catm", "cdtm", "cctm", "cjtm", "crtm"};
constexpr const char *kSelectionColumns[] = {"scse", "sase", "skse", "avse", "alsk"};
constexpr const char *kRefreshColumns[] = {"aurf", "rein", "flyn", "flin", "ftna", "fonr", "fonc",
                                           "fint", "bcna", "bcrs", "bcrv", "bctv", "bcsa"};
constexpr const char *kColorColumns[] = {"cpts", "csrp", "cavb"};

} // namespace

std::span<const SettingsPage> PagesOfMode(int mode)
{
    switch (mode) {
    case kAllPages: return kAllPagesOrder;
    case kColorPages: return kColorPagesOrder;
    // With no pages, MergeSheetValues copies nothing and returns the stored record as it was.
    default: return {};
    }
}

std::span<const char *const> PageColumns(SettingsPage page)
{
    switch (page) {
    case SettingsPage::General: return kGeneralColumns;
    case SettingsPage::Order: return kOrderColumns;
    case SettingsPage::Plan: return kPlanColumns;
    case SettingsPage::Selection: return kSelectionColumns;
    case SettingsPage::Refresh: return kRefreshColumns;
    case SettingsPage::Colors: return kColorColumns;
    }
    // Reached only for a value that is none of the enumerators; such a page has no columns.
    return {};
}

void CopyColumns(const UserSettingsRec &from, UserSettingsRec &to, std::span<const char *const> columns)
{
    const auto &members = UserSettingsRec::Columns();
    for (const char *column : columns) {
        // The names are compared by their characters, since equal literals need not share an
        // address.
        const auto member = std::find_if(members.begin(), members.end(),
                                         [&](const auto &m) { return std::strcmp(m.column, column) == 0; });
        // A name the record does not know stops a build with assertions enabled; otherwise the
        // column is skipped and the rest are still copied.
        Q_ASSERT(member != members.end());
        if (member == members.end())
            continue;
        // The members have different types, so the visitor is instantiated for each kind of member
        // pointer and copies the value in its own type without conversion.
        std::visit([&](auto field) { to.*field = from.*field; }, member->member);
    }
}

// The stored record is taken by value and serves as the working copy, so the caller's record stays
// unchanged.
UserSettingsRec MergeSheetValues(UserSettingsRec stored, const UserSettingsRec &edited, int mode, const QDateTime &now)
{
    for (SettingsPage page : PagesOfMode(mode)) {
        CopyColumns(edited, stored, PageColumns(page));
        // This must follow the copy, because the horizon is computed from the edited window that
        // has just reached the stored record. In colour mode the General page is absent, so the
        // stored horizon is kept.
        if (page == SettingsPage::General)
            stored.RememberRelativeHorizon(now);
    }
    return stored;
}

} // namespace vuvidovur::settingsui

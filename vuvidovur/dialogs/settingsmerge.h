#pragma once

#include "vuvidovur/records/usersettings.h"

#include <QDateTime>

#include <span>

// Which columns of the settings record each page of the settings sheet edits, and how a save
// merges the pages' values into the record as stored, so that every column no page of the sheet
// edits keeps its stored value.
namespace vuvidovur::settingsui {

enum class SettingsPage { General, Order, Plan, Selection, Refresh, Colors };

// The sheet's modes: every page, or the three pages that hold colours and symbols.
constexpr int kAllPages = 10;
constexpr int kColorPages = 20;

// The pages of a mode in tab order; none for an unknown mode.
std::span<const SettingsPage> PagesOfMode(int mode);
// The columns a page edits (lower-case column names). rlst and rlen, which the General page
// computes from its dates, are not among them.
std::span<const char *const> PageColumns(SettingsPage page);

// Copies the named columns from one record into another.
void CopyColumns(const records::UserSettingsRec &from, records::UserSettingsRec &to,
                 std::span<const char *const> columns);

// The record to save: `stored` (as read again from the database) with the columns of the mode's
// pages taken from `edited`. With the General page the relative horizon (rlst, rlen) is computed
// at `now` from the edited window, in whole days cut towards zero.
records::UserSettingsRec MergeSheetValues(records::UserSettingsRec stored, const records::UserSettingsRec &edited,
                                          int mode, const QDateTime &now);

} // namespace vuvidovur::settingsui

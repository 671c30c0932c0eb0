/*
 * Fills a settings record from the clock and from a database row, and keeps its planning window in
 * step with the present. A new record starts with defaults and today's date; FillFromBinding then
 * lays a row over it through the table of Columns() and widens the window to whole days. For a
 * relative horizon, RememberRelativeHorizon stores the distances from a moment to both window
 * ends, and MoveWindowToPresent later applies them to a new moment. The list methods go by
 * settings code alone.
 */
#include "vuvidovur/records/usersettings.h"

#include <cmath>

namespace vuvidovur::records {

namespace {

using R = UserSettingsRec;

// Gives a fraction of a day on day number 0. The integer division drops the milliseconds first, so
// 18:00:00.900 becomes 64800 / 86400 = 0.75.
core::OleDateTime timeOfDayOnly(const QTime &time)
{
    return core::OleDateTime(double(time.msecsSinceStartOfDay() / 1000) / 86400.0);
}

// Rebuilds the value from its calendar day, so whatever time `date` carried is lost. `date` must
// be valid, since its year, month and day are read.
core::OleDateTime atTime(const core::OleDateTime &date, int hour, int minute, int second)
{
    return core::OleDateTime::fromParts(date.year(), date.month(), date.day(), hour, minute, second);
}

// Copies the calendar and clock fields as they stand, without a time-zone conversion, and drops
// the milliseconds. MoveWindowToPresent depends on this, as it passes a local clock reading
// labelled UTC.
core::OleDateTime fromWallClock(const QDateTime &wallClock)
{
    const QDate d = wallClock.date();
    const QTime t = wallClock.time();
    return core::OleDateTime::fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// The colour columns, each with the member it fills.
const struct
{
    // Has to be spelled as in Columns(), because FillFromBinding asks the row for the column's
    // status under this name.
    const char *column;
    // A pointer to member lets one loop copy the same colour from the defaults into the record. A
    // new member with a SettingsColor default needs an entry here as well, or a NULL column will
    // not bring that default back. crla, whose default is plain 0, has none.
    qint32 R::*member;
} kColours[] = {{"bcna", &R::bcna}, {"cfro", &R::cfro}, {"cplo", &R::cplo}, {"crlo", &R::crlo}, {"ccmo", &R::ccmo},
                {"ccoo", &R::ccoo}, {"ccao", &R::ccao}, {"cclo", &R::cclo}, {"cfrp", &R::cfrp}, {"crlp", &R::crlp},
                {"cflp", &R::cflp}, {"ctrp", &R::ctrp}, {"ccmp", &R::ccmp}, {"bcrs", &R::bcrs}, {"bcrv", &R::bcrv},
                {"bctv", &R::bctv}, {"bcsa", &R::bcsa}, {"catm", &R::catm}, {"cdtm", &R::cdtm}, {"cctm", &R::cctm},
                {"cjtm", &R::cjtm}, {"crtm", &R::crtm}};

} // namespace

// The clock is read once and passed on, so the date and the time of day belong to the same moment
// even around midnight.
UserSettingsRec::UserSettingsRec() : UserSettingsRec(QDateTime::currentDateTime())
{
}

UserSettingsRec::UserSettingsRec(const QDateTime &now)
{
    // startOfDay leaves out the current time, so both window ends begin as the same moment, the
    // start of today. FillFromBinding is what spreads them over whole days.
    const core::OleDateTime today = core::OleDateTime::fromLocal(now.date().startOfDay());
    pbst = today;
    pbet = today;
    tost = timeOfDayOnly(now.time());
    toet = tost;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// FillFromBinding hands this table to FillMembers; a stored member needs an entry here to be read
// from the row by it.
const std::vector<ColumnMember<UserSettingsRec>> &UserSettingsRec::Columns()
{
    // Entries that name no rule, seco among them, take the one ColumnMember supplies by default.
    constexpr TextRule trailing = TextRule::TrailingTrimmed;
    static const std::vector<ColumnMember<R>> columns{{"txaenginemachine", &R::txaEngineMachine, trailing},
                                                      {"txapath", &R::txapath, trailing},
                                                      {"acpo", &R::acpo},
                                                      {"orpo", &R::orpo},
                                                      {"seco", &R::seco},
                                                      {"dsca", &R::dsca, trailing},
                                                      {"vers", &R::vers},
                                                      {"pbst", &R::pbst},
                                                      {"pbet", &R::pbet},
                                                      {"tost", &R::tost},
                                                      {"toet", &R::toet},
                                                      {"uset", &R::uset},
                                                      {"rzpa", &R::rzpa, trailing},
                                                      {"vidt", &R::vidt},
                                                      {"vitt", &R::vitt},
                                                      {"scse", &R::scse, trailing},
                                                      {"sase", &R::sase, trailing},
                                                      {"skse", &R::skse, trailing},
                                                      {"avse", &R::avse, trailing},
                                                      {"cfse", &R::cfse, trailing},
                                                      {"vfro", &R::vfro},
                                                      {"vplo", &R::vplo},
                                                      {"vrlo", &R::vrlo},
                                                      {"vcmo", &R::vcmo},
                                                      {"vcoo", &R::vcoo},
                                                      {"vcao", &R::vcao},
                                                      {"vclo", &R::vclo},
                                                      {"vfrp", &R::vfrp},
                                                      {"vrlp", &R::vrlp},
                                                      {"vfip", &R::vfip},
                                                      {"vtrp", &R::vtrp},
                                                      {"vcmp", &R::vcmp},
                                                      {"dsuo", &R::dsuo},
                                                      {"dsua", &R::dsua},
                                                      {"dspr", &R::dspr},
                                                      {"aurf", &R::aurf},
                                                      {"rein", &R::rein},
                                                      {"obdc", &R::obdc},
                                                      {"abdc", &R::abdc},
                                                      {"grid", &R::grid},
                                                      {"plmd", &R::plmd},
                                                      {"rlst", &R::rlst},
                                                      {"rlen", &R::rlen},
                                                      {"flyn", &R::flyn},
                                                      {"flin", &R::flin},
                                                      {"ftna", &R::ftna},
                                                      {"fonr", &R::fonr},
                                                      {"fonc", &R::fonc},
                                                      {"fint", &R::fint},
                                                      {"bcna", &R::bcna},
                                                      {"cfro", &R::cfro},
                                                      {"cplo", &R::cplo},
                                                      {"crlo", &R::crlo},
                                                      {"ccmo", &R::ccmo},
                                                      {"ccoo", &R::ccoo},
                                                      {"ccao", &R::ccao},
                                                      {"cclo", &R::cclo},
                                                      {"crla", &R::crla},
                                                      {"cfrp", &R::cfrp},
                                                      {"crlp", &R::crlp},
                                                      {"cflp", &R::cflp},
                                                      {"ctrp", &R::ctrp},
                                                      {"ccmp", &R::ccmp},
                                                      {"cpts", &R::cpts, trailing},
                                                      {"csrp", &R::csrp, trailing},
                                                      {"cavb", &R::cavb, trailing},
                                                      {"bcrs", &R::bcrs},
                                                      {"bcrv", &R::bcrv},
                                                      {"bctv", &R::bctv},
                                                      {"bcsa", &R::bcsa},
                                                      {"sybl", &R::sybl},
                                                      {"syem", &R::syem},
                                                      {"syap", &R::syap},
                                                      {"syaa", &R::syaa},
                                                      {"prsh", &R::prsh},
                                                      {"tobe", &R::tobe},
                                                      {"tobc", &R::tobc},
                                                      {"tabe", &R::tabe},
                                                      {"tabo", &R::tabo},
                                                      {"tpbc", &R::tpbc},
                                                      {"tpbo", &R::tpbo},
                                                      {"catm", &R::catm},
                                                      {"cdtm", &R::cdtm},
                                                      {"cctm", &R::cctm},
                                                      {"cjtm", &R::cjtm},
                                                      {"crtm", &R::crtm},
                                                      {"alsk", &R::alsk}};
    return columns;
}

void UserSettingsRec::FillFromBinding(const odbc::BoundRow &row)
{
    // Has to come first: the steps below correct what it has put into the members.
    FillMembers(*this, row, Columns());
    // A colour column left NULL (a row written with little more than its code) keeps the
    // default colour: read as 0 it would paint the bars and the chart black.
    static const UserSettingsRec defaults;
    // `defaults` is built once, so the dates in it grow old. Only its colours are used, and those
    // do not depend on the clock.
    for (const auto &[column, colour] : kColours)
        if (row.status(column) == odbc::FieldStatus::Null)
            this->*colour = defaults.*colour;
    // A missing window date counts as day 0, 30 December 1899.
    for (core::OleDateTime *date : {&pbst, &pbet})
        if (!date->isValid())
            *date = core::OleDateTime();
    // Comes after the validity loop because atTime takes the dates apart. A window stored as 5
    // March 14:20 to 7 March 09:00 becomes 5 March 00:00:00 to 7 March 23:59:59, so the last day
    // counts in full.
    pbst = atTime(pbst, 0, 0, 0);
    pbet = atTime(pbet, 23, 59, 59);
}

void UserSettingsRec::RememberRelativeHorizon(const QDateTime &now)
{
    // The local clock reading becomes a day count like those of pbst and pbet, so plain
    // subtraction gives days with fractions.
    const double present = core::OleDateTime::fromLocal(now).days();
    // trunc rounds towards zero. At day 100.5, a window from 90.0 to one second before 111.0 lies
    // 10.5 days back and just under 10.5 days on, so both members become 10. A start still ahead,
    // at 103.0, gives -2.5 and is kept as -2, which MoveWindowToPresent applies forwards.
    rlst = qint32(std::trunc(present - pbst.days()));
    rlen = qint32(std::trunc(pbet.days() - present));
}

bool UserSettingsRec::MoveWindowToPresent(const QDateTime &now)
{
    // Any other mode leaves the record untouched. RememberRelativeHorizon does not set plmd, so
    // storing the distances alone does not make the window move.
    if (plmd != 1)
        return false;
    // Wall-clock arithmetic, as on the day counts: a daylight-saving change in between
    // moves no time of day.
    const QDateTime wallClock(now.date(), now.time(), Qt::UTC);
    // Counted from `now` and not from the old pbst, so repeated calls do not add up. The time of
    // day is kept: noon on day 100 with an rlst of 10 gives noon on day 90.
    pbst = fromWallClock(wallClock.addDays(-rlst));
    // The 86399 seconds are added to the moment, not set as a clock time: noon on day 100 with an
    // rlen of 10 gives 11:59:59 on day 111.
    pbet = fromWallClock(wallClock.addDays(rlen).addSecs(23 * 3600 + 59 * 60 + 59));
    return true;
}

bool CUserSettingsList::Remove(const UserSettingsRec &settings)
{
    // IsEqual compares seco only, so the stored record is found even when its other members differ
    // from the argument's.
    return RemoveFirst([&](const R &item) { return item.IsEqual(settings); });
}

bool CUserSettingsList::Find(UserSettingsRec &settings)
{
    // `settings` is both the key and the destination: only seco has to be set beforehand, and a
    // match replaces the other members. The predicate reads the very object that receives the
    // copy, so it relies on FindCopy writing to it only once the match is found.
    return FindCopy([&](const R &item) { return item.IsEqual(settings); }, settings);
}

} // namespace vuvidovur::records

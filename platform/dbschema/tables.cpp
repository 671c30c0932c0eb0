/*
 * Describes the database's tables as compile-time constants: small helper functions build columns,
 * arrays collect them in order, and each table ties such an array to a section, a comment, a key
 * and, for some, indexes. Tables() lists the definitions in script order, and FindTable,
 * Table::find and Table::column search them by name. Nothing is built or changed at run time, so
 * pointers handed out stay good for the whole program. A column's place in its array matters,
 * because a key is given only as a number of leading columns.
 */
#include "platform/dbschema/tables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace dbschema {
namespace {

// Stands in for a bare true in the column lists, so that Text("skla", 4, Required) reads by
// itself. Leaving the argument out makes the column optional.
constexpr bool Required = true;

// The width is the second argument and the required mark the third. Both convert to each other
// silently, so Text("x", true) would compile as an optional text of width 1.
constexpr Column Text(std::string_view name, int width, bool required = false)
{
    return {name, Kind::Text, width, required};
}

// Leaves the required mark at the default of Column, as it takes no argument for it. The change
// logs use it for their one-character action code.
constexpr Column FixedText(std::string_view name, int width)
{
    return {name, Kind::FixedText, width};
}

// Common base of the helpers for kinds without a width, which is stored as 0. The kind comes first
// here but second in Column, so the order of the braces must follow Column and not the parameters.
constexpr Column Of(Kind kind, std::string_view name, bool required)
{
    return {name, kind, 0, required};
}

constexpr Column Flag(std::string_view name, bool required = false)
{
    return Of(Kind::Flag, name, required);
}
// Takes no required argument, like DateTime and TimeOfDay below: columns of these kinds are
// optional throughout, and no key in this schema contains one.
constexpr Column SmallInt(std::string_view name)
{
    return Of(Kind::SmallInt, name, false);
}
constexpr Column Integer(std::string_view name, bool required = false)
{
    return Of(Kind::Integer, name, required);
}
constexpr Column Double(std::string_view name, bool required = false)
{
    return Of(Kind::Double, name, required);
}
constexpr Column DateTime(std::string_view name)
{
    return Of(Kind::DateTime, name, false);
}
constexpr Column Date(std::string_view name, bool required = false)
{
    return Of(Kind::Date, name, required);
}
constexpr Column TimeOfDay(std::string_view name)
{
    return Of(Kind::TimeOfDay, name, false);
}

// The column is not marked required although it serves as a key, since its value comes from the
// database and not from the row being inserted. The mark is set on a copy because the helper Of
// knows only kind, name and required.
constexpr Column NumberedByDatabase(std::string_view name)
{
    Column column = Of(Kind::Integer, name, false);
    column.assignedByDatabase = true;
    return column;
}

// Takes a finished column by value and returns the changed copy, so it can wrap the result of any
// other helper: LocalOnly(Text("ahrs", 19)) is still an optional text of width 19, with only the
// mark added.
constexpr Column LocalOnly(Column column)
{
    column.localOnly = true;
    return column;
}

// Every mirror row carries the copy's mark last: 0 on every row outside a running full copy.
constexpr Column kUpdFlag = [] {
    // Required and zeroByDefault belong together: the flag may not be empty, and 0 is the state of
    // a row that no full copy is working on. The surrounding lambda runs at compile time, which
    // lets the constant be built in steps and then shared by the column lists.
    Column column = LocalOnly(Flag("upd_flag", Required));
    column.zeroByDefault = true;
    return column;
}();

} // namespace

// The tables in script order. A table's comment, and an index's, become the scripts' comments.

constexpr Column kTsmdm000Columns[] = {Text("skla", 4, Required), Text("sklb", 4), Text("sklc", 4), Integer("untd"),
                                       kUpdFlag};
// The values are positional: name, section, comment, columns, number of leading columns in the
// key, form of the key, and indexes where there are some. The 1 here makes skla the key. Other
// source files take this object's address, so the name needs external linkage, which a constexpr
// variable at namespace scope has only when an extern declaration comes before it.
constexpr Table tsmdm000{"tsmdm000", Section::ErpMirror, "General service parameters (one row).", kTsmdm000Columns,
                         1,          KeyForm::PrimaryKey};

constexpr Column kTsclm020Columns[] = {Text("crtc", 3, Required),
                                       Text("dsca", 30),
                                       Text("ccal", 9),
                                       Double("rctt"),
                                       Double("enst"),
                                       Double("sltn"),
                                       kUpdFlag};
constexpr Table tsclm020{"tsclm020", Section::ErpMirror, "Response times.", kTsclm020Columns, 1, KeyForm::PrimaryKey};

constexpr Column kTsclm024Columns[] = {Double("sltt", Required), Text("dsca", 30), kUpdFlag};
// The key is a floating-point number, so a row is found only by a value rounded in the same way. A
// time of 1.3333 is stored under 1.33, and a search for 1.3333 finds nothing. Code that joins to
// this table has to round to two decimals first.
constexpr Table tsclm024{"tsclm024",
                         Section::ErpMirror,
                         "Priority time scales; the key is the solution time rounded to two decimals.",
                         kTsclm024Columns,
                         1,
                         KeyForm::PrimaryKey};

constexpr Column kTsmdm030Columns[] = {Text("cstp", 3, Required), Text("dsca", 30), Text("prod", 50),
                                       Text("ract", 6),           Flag("dahe"),     kUpdFlag};
constexpr Table tsmdm030{"tsmdm030", Section::ErpMirror, "Service types.", kTsmdm030Columns, 1, KeyForm::PrimaryKey};

// cwoc has width 6 here and in the other tables that carry it, such as tsmdm105, tsmdm140 and
// tssoc200. No entry links these columns to each other, so a change of width has to be made in
// each of them by hand.
constexpr Column kTsmdm100Columns[] = {Text("cwoc", 6, Required), Text("dsca", 30), Text("ccal", 9), Integer("wctp"),
                                       Text("cmwc", 6),           Text("cwar", 6),  Text("clrt", 6), Integer("srtp"),
                                       Text("srep", 6),           kUpdFlag};
constexpr Table tsmdm100{"tsmdm100", Section::ErpMirror, "Service centres.", kTsmdm100Columns, 1, KeyForm::PrimaryKey};

constexpr Column kTsmdm105Columns[] = {
    Text("csar", 3, Required), Text("dsca", 30), Integer("artp"), Text("cmsa", 3), Text("cwoc", 6),
    Text("cwar", 6),           Double("trti"),   Double("dist"),  Double("ccha"),  Text("ccur", 3),
    Text("clrt", 6),           kUpdFlag};
constexpr Table tsmdm105{"tsmdm105", Section::ErpMirror, "Service areas.", kTsmdm105Columns, 1, KeyForm::PrimaryKey};

constexpr Column kTsmdm130Columns[] = {Text("skll", 4, Required), Text("dsca", 30), Text("clrt", 6), kUpdFlag};
constexpr Table tsmdm130{"tsmdm130", Section::ErpMirror, "Skills.", kTsmdm130Columns, 1, KeyForm::PrimaryKey};

// The three leading columns form the key, so the same engineer and skill may occur several times
// with different cogr values. Moving afct or another column in front of cogr would change the key
// without any change to the number 3 below.
constexpr Column kTsmdm135Columns[] = {Text("emno", 6, Required), Text("skll", 4, Required), Text("cogr", 6, Required),
                                       Double("afct"), kUpdFlag};
constexpr Table tsmdm135{"tsmdm135", Section::ErpMirror, "Skills by engineer.", kTsmdm135Columns,
                         3,          KeyForm::PrimaryKey};

constexpr Column kTsmdm140Columns[] = {Text("emno", 6, Required), Text("dsca", 35), Text("cwoc", 6), Text("ccal", 9),
                                       Text("cadr", 9),           Text("frmn", 6),  Text("csar", 3), Text("ccar", 6),
                                       Text("ouser", 16),         Double("mpod"),   kUpdFlag};
// The columns of an index are one comma-separated string, apart from the column array, so a
// renamed column must be renamed here too. Their order counts: this index serves a search by cwoc
// alone or by cwoc and csar, but not one by csar alone.
constexpr Index kTsmdm140Indexes[] = {
    {"tsmdm140_cwoc", "cwoc, csar", "The engineer views select by service centre and area."},
};
constexpr Table tsmdm140{"tsmdm140", Section::ErpMirror,  "Engineers.",    kTsmdm140Columns,
                         1,          KeyForm::PrimaryKey, kTsmdm140Indexes};

constexpr Column kTscfg220Columns[] = {Text("ccfg", 8, Required), Text("dsca", 50), Text("ofbp", 9), Text("cwoc", 6),
                                       Text("csar", 3),           Text("tecr", 6),  Text("teca", 6), Text("tecb", 6),
                                       Text("cusc", 3),           Text("czon", 3),  Double("dist"),  Double("trti"),
                                       Text("ccal", 9),           Text("cadr", 9),  kUpdFlag};
constexpr Table tscfg220{"tscfg220", Section::ErpMirror, "Service configurations.", kTscfg220Columns,
                         1,          KeyForm::PrimaryKey};

// One configuration can hold the same crob more than once, told apart by oseq, which is why all
// three columns are in the key. tssoc210 and tsspc200 carry the same three columns with the same
// kinds and widths, but optional apart from ccfg in tsspc200.
constexpr Column kTscfg200Columns[] = {Text("ccfg", 8, Required),
                                       Text("crob", 50, Required),
                                       Integer("oseq", Required),
                                       Text("dsca", 30),
                                       Text("cogr", 6),
                                       Text("emno", 6),
                                       Text("cusc", 3),
                                       Text("manu", 25),
                                       Text("ccal", 9),
                                       Text("cdel", 9),
                                       kUpdFlag};
constexpr Table tscfg200{
    "tscfg200", Section::ErpMirror, "Service objects installed in configurations.", kTscfg200Columns,
    3,          KeyForm::PrimaryKey};

// Only the order number is required among the copied columns, so readers must expect any other
// field to be empty, emno and pstm included. Note that ract is a date and time in this table,
// while in tsmdm030, tcccp001 and tcccp030 it is a text of width 6: look a column up in its own
// table, not by name alone.
constexpr Column kTssoc200Columns[] = {Text("orno", 9, Required),
                                       Text("ccfg", 8),
                                       Text("ofbp", 9),
                                       Text("stna", 80),
                                       Text("lcad", 9),
                                       Text("cprj", 9),
                                       DateTime("ordt"),
                                       Integer("osta"),
                                       Text("cwoc", 6),
                                       Text("csar", 3),
                                       Text("emno", 6),
                                       Flag("blyn"),
                                       Flag("ityn"),
                                       Text("crit", 6),
                                       Double("ordu"),
                                       Double("tvdu"),
                                       DateTime("pstm"),
                                       DateTime("pftm"),
                                       DateTime("estm"),
                                       DateTime("lftm"),
                                       Flag("otim"),
                                       Flag("appo"),
                                       Flag("rsrp"),
                                       DateTime("tstm"),
                                       DateTime("astm"),
                                       DateTime("aftm"),
                                       Text("csco", 9),
                                       Text("csqu", 9),
                                       Text("stbp", 9),
                                       Flag("emer"),
                                       Integer("minu"),
                                       DateTime("ract"),
                                       kUpdFlag};
// The first index keeps planned starts in order only within one emno. Reading orders by planned
// start across engineers needs the second index, on pstm alone. Its empty text adds no comment of
// its own.
constexpr Index kTssoc200Indexes[] = {
    {"tssoc200_emno", "emno, pstm",
     "The engineer rows read an engineer's orders in planned-start order; the queue\n"
     "of unassigned orders is ordered by planned start."},
    {"tssoc200_pstm", "pstm", ""},
};
constexpr Table tssoc200{"tssoc200", Section::ErpMirror,  "Service orders.", kTssoc200Columns,
                         1,          KeyForm::PrimaryKey, kTssoc200Indexes};

// The key is the order with line, not with acln, which is optional. An engineer's line can
// therefore exist without naming an activity, and several lines of an order can name the same one.
constexpr Column kTssoc205Columns[] = {Text("orno", 9, Required), Integer("line", Required), Text("emno", 6),
                                       Integer("acln"), kUpdFlag};
constexpr Table tssoc205{"tssoc205", Section::ErpMirror, "Service-order engineers.", kTssoc205Columns,
                         2,          KeyForm::PrimaryKey};

constexpr Column kTssoc206Columns[] = {
    Text("orno", 9, Required), Integer("asln", Required), Integer("acln"),  Text("emno", 6),  DateTime("dltm"),
    DateTime("actm"),          DateTime("rjtm"),          DateTime("pstm"), DateTime("pftm"), DateTime("astm"),
    DateTime("aftm"),          DateTime("jctm"),          DateTime("ltct"), kUpdFlag};
// The primary key finds a line by orno and asln, so it helps neither a join on acln nor a search
// by engineer beyond the order number. Each index covers one of these two paths, and the first
// text describes both.
constexpr Index kTssoc206Indexes[] = {
    {"tssoc206_acln", "orno, acln",
     "Activities join their assignment lines by order and activity line; the engineer\n"
     "rows read an engineer's lines by planned start."},
    {"tssoc206_emno", "emno, pstm", ""},
};
constexpr Table tssoc206{"tssoc206",
                         Section::ErpMirror,
                         "Assignment lines: which engineer executes which activity of an order.  The line\n"
                         "number is unique within its order; the line may move to another activity.",
                         kTssoc206Columns,
                         2,
                         KeyForm::PrimaryKey,
                         kTssoc206Indexes};

constexpr Column kTssoc210Columns[] = {Text("orno", 9, Required),
                                       Integer("acln", Required),
                                       Text("crac", 8),
                                       Text("dsca", 30),
                                       Text("cstp", 3),
                                       Text("cagr", 3),
                                       Text("ccfg", 8),
                                       Text("crob", 50),
                                       Integer("oseq"),
                                       Text("ccll", 9),
                                       Text("crtc", 3),
                                       Integer("prpr"),
                                       Integer("cupr"),
                                       Integer("obpr"),
                                       Text("cprl", 10),
                                       Text("cstn", 10),
                                       Integer("asta"),
                                       Text("skla", 4),
                                       Text("sklb", 4),
                                       Text("sklc", 4),
                                       Double("acdu"),
                                       Flag("appo"),
                                       DateTime("pstm"),
                                       DateTime("pftm"),
                                       DateTime("estm"),
                                       DateTime("lftm"),
                                       DateTime("astm"),
                                       DateTime("aftm"),
                                       kUpdFlag};
// The key starts with orno, so it cannot find the activities of a configuration. This index does,
// and its columns repeat the key of tscfg200 in the same order, so it also narrows the search to
// one object of the configuration.
constexpr Index kTssoc210Indexes[] = {
    {"tssoc210_ccfg", "ccfg, crob, oseq", "The objects view reads the activities of one configuration."},
};
constexpr Table tssoc210{"tssoc210",          Section::ErpMirror, "Activities of service orders.", kTssoc210Columns, 2,
                         KeyForm::PrimaryKey, kTssoc210Indexes};

// The key starts with ccfg, so the rows of one configuration are found through the key itself and
// no index is needed for that. orno and acln have the kinds of the key of tssoc210 but are
// optional here: a planned activity need not name an order.
constexpr Column kTsspc200Columns[] = {Text("ccfg", 8, Required),
                                       Text("crac", 8, Required),
                                       Integer("aseq", Required),
                                       Text("dsca", 30),
                                       Text("cagr", 3),
                                       Text("cstp", 3),
                                       Text("cwoc", 6),
                                       Text("crob", 50),
                                       Integer("oseq"),
                                       DateTime("esct"),
                                       DateTime("psct"),
                                       DateTime("pfct"),
                                       DateTime("lfct"),
                                       Double("adur"),
                                       Double("trtm"),
                                       Text("skla", 4),
                                       Text("sklb", 4),
                                       Text("sklc", 4),
                                       Flag("appo"),
                                       Integer("stat"),
                                       Text("orno", 9),
                                       Integer("acln"),
                                       kUpdFlag};
constexpr Table tsspc200{
    "tsspc200", Section::ErpMirror, "Planned activities on the objects of configurations.", kTsspc200Columns,
    3,          KeyForm::PrimaryKey};

constexpr Column kTcccp001Columns[] = {Text("ract", 6, Required), Text("dsca", 30), Integer("ptmu"), Double("hrsd"),
                                       Integer("avlb"),           kUpdFlag};
constexpr Table tcccp001{"tcccp001", Section::ErpMirror, "Availability types.", kTcccp001Columns,
                         1,          KeyForm::PrimaryKey};

// The key allows one line per calendar, availability type, local start date and start time. sttm
// and entm cannot be subtracted to get minutes: 08:30 is 830 and 09:00 is 900, which differ by 70
// although only 30 minutes lie between. Split them first, with 830 / 100 = 8 hours and 830 % 100 =
// 30 minutes.
constexpr Column kTcccp030Columns[] = {Text("ccal", 9, Required),
                                       Text("ract", 6, Required),
                                       Date("stdt", Required),
                                       Integer("sttm", Required),
                                       Date("endt"),
                                       Integer("entm"),
                                       Double("cutm"),
                                       Double("ccap"),
                                       DateTime("ustm"),
                                       DateTime("uftm"),
                                       LocalOnly(Text("ahrs", 19))};
// ract is only the second column of the key, after ccal, so the key is of no use to a search by
// type across calendars.
constexpr Index kTcccp030Indexes[] = {
    {"tcccp030_ract", "ract", "Availability type lookups join the lines by type."},
};
constexpr Table tcccp030{"tcccp030",
                         Section::ErpMirror,
                         "Calendar lines.  stdt and endt hold the line's local start and end dates; sttm\n"
                         "and entm are times of day as hhmm numbers; ustm and uftm are the start and\n"
                         "finish in UTC.  The calendar copy replaces lines and never marks them, so this\n"
                         "table has no upd_flag.",
                         kTcccp030Columns,
                         4,
                         KeyForm::PrimaryKey,
                         kTcccp030Indexes};

constexpr Column kTccom130Columns[] = {Text("cadr", 9, Required), Text("nama", 35), Text("namc", 35), Text("hono", 10),
                                       Text("name", 30),          Text("pstc", 10), kUpdFlag};
constexpr Table tccom130{"tccom130", Section::ErpMirror, "Addresses.", kTccom130Columns, 1, KeyForm::PrimaryKey};

constexpr Column kTsparametersColumns[] = {Integer("comp"), SmallInt("ldbp")};
// With 0 key columns and no key form, the definition itself does not limit the table to one row.
// That rule is kept by the programs that write it, which have to update an existing row instead of
// adding another.
constexpr Table tsparameters{"tsparameters",
                             Section::CopyControl,
                             "Company and platform the database belongs to (one row, written by the programs).",
                             kTsparametersColumns,
                             0,
                             KeyForm::None};

// tablename has width 8, which the mirrored tables' codes fill exactly; the longer names of the
// change logs would not fit. in_use_by takes the text of a RunOwner, "<pid> <start> <host>": with
// a process id of 7 digits and a start of 13, the two numbers and two spaces use 22 characters and
// leave 78 for the computer name.
constexpr Column kTstablesColumns[] = {
    Text("tablename", 8, Required), Flag("reqd"),          DateTime("lutm"),      Integer("filterflag"),
    Text("csch", 6),                Flag("in_use"),        Text("in_use_by", 100), Flag("full_copy_due")};
constexpr Table tstables{"tstables",
                         Section::CopyControl,
                         "Copy state per mirrored table.  lutm is local time.  in_use_by names the data-copy\n"
                         "run that holds the in-use mark (process id, its start in milliseconds since 1970,\n"
                         "computer); full_copy_due is 1 while a full copy that broke off is to be made again.",
                         kTstablesColumns,
                         1,
                         KeyForm::PrimaryKey};

// csch has the same width as csch in tstables, where a table names its schedule. sttm and entm are
// real times of day here, unlike the columns of the same names in tcccp030, which are whole
// numbers in the form hhmm, so values cannot be passed between the two unconverted.
constexpr Column kTssyncscheduleColumns[] = {
    Text("csch", 6, Required), Text("dsca", 45), SmallInt("rtyp"), TimeOfDay("sttm"), SmallInt("smet"),
    Integer("rint"),           SmallInt("rinu"), SmallInt("rmet"), TimeOfDay("entm"), SmallInt("emet")};
constexpr Table tssyncschedule{"tssyncschedule",
                               Section::CopyControl,
                               "Copy schedules.  sttm and entm are times of day.",
                               kTssyncscheduleColumns,
                               1,
                               KeyForm::PrimaryKey};

constexpr Column kTsfullsyncsColumns[] = {Text("tablename", 8, Required), DateTime("starttime"),
                                          DateTime("finishtime")};
// The three tables named are the ones that have a change log below. Times here are UTC as in those
// logs, so they can be compared with each other directly, whereas lutm in tstables is local time
// and has to be converted first.
constexpr Table tsfullsyncs{"tsfullsyncs",
                            Section::CopyControl,
                            "Start and finish (UTC) of the last full copy of tssoc200, tssoc210 and tssoc206.",
                            kTsfullsyncsColumns,
                            1,
                            KeyForm::PrimaryKey};

// The key is the order alone, without the time, so a later change has to replace the row of an
// earlier one: an order inserted and then updated leaves a single row with action U. Adding a
// second row for the same order would break the unique key. The time index serves readers who ask
// for changes after a given moment.
constexpr Column kTssoc200AuditColumns[] = {Text("orno", 9, Required), DateTime("time"), FixedText("action", 1)};
constexpr Index kTssoc200AuditIndexes[] = {
    {"tssoc200_audit_time", "time", ""},
};
constexpr Table tssoc200_audit{"tssoc200_audit", Section::ChangeLogs,  {}, kTssoc200AuditColumns, 1,
                               KeyForm::Unique,  kTssoc200AuditIndexes};

constexpr Column kTssoc210AuditColumns[] = {Text("orno", 9, Required), Integer("acln", Required), DateTime("time"),
                                            FixedText("action", 1)};
constexpr Index kTssoc210AuditIndexes[] = {
    {"tssoc210_audit_time", "time", ""},
};
constexpr Table tssoc210_audit{"tssoc210_audit", Section::ChangeLogs,  {}, kTssoc210AuditColumns, 2,
                               KeyForm::Unique,  kTssoc210AuditIndexes};

constexpr Column kTssoc206AuditColumns[] = {Text("orno", 9, Required), Integer("asln", Required),
                                            Integer("acln", Required), DateTime("time"), FixedText("action", 1)};
constexpr Index kTssoc206AuditIndexes[] = {
    {"tssoc206_audit_time", "time", ""},
};
constexpr Table tssoc206_audit{"tssoc206_audit",
                               Section::ChangeLogs,
                               "Keyed by order, line number and activity: the ERP gives a removed line's\n"
                               "number anew, and the removal stays beside the new line's insertion.",
                               kTssoc206AuditColumns,
                               3,
                               KeyForm::Unique,
                               kTssoc206AuditIndexes};

// Readers count columns from the start of this list, so seco, dsca and vers are the first three by
// position and not by name. A column inserted in the middle would shift all later ones and make
// the board read wrong fields, often without an error, since neighbours tend to share a kind.
constexpr Column kTsvtx001Columns[] = {Text("seco", 10, Required),
                                       Text("dsca", 30),
                                       Integer("vers"),
                                       Date("pbst"),
                                       Date("pbet"),
                                       TimeOfDay("tost"),
                                       TimeOfDay("toet"),
                                       Flag("uset"),
                                       Integer("vidt"),
                                       Integer("vitt"),
                                       Text("scse", 1200),
                                       Text("sase", 1200),
                                       Text("skse", 1200),
                                       Integer("dspr"),
                                       Flag("aurf"),
                                       Integer("rein"),
                                       Text("obdc", 3),
                                       Text("abdc", 3),
                                       Integer("grid"),
                                       Integer("plmd"),
                                       Integer("rlst"),
                                       Integer("rlen")};
constexpr Table tsvtx001{"tsvtx001", Section::BoardSettings, {}, kTsvtx001Columns, 1, KeyForm::PrimaryKey};

// Long runs of columns with the same kind make a swap hard to notice here: exchanging two of the
// Integer entries still gives a valid table, but each value then lands in the other's setting. The
// key seco must keep the width it has in tsvtx001 and tsvtx003.
constexpr Column kTsvtx002Columns[] = {Text("seco", 10, Required),
                                       Flag("vfro"),
                                       Flag("vplo"),
                                       Flag("vrlo"),
                                       Flag("vcmo"),
                                       Flag("vcoo"),
                                       Flag("vcao"),
                                       Flag("vclo"),
                                       Text("dsuo", 3),
                                       Text("dsua", 3),
                                       Flag("flyn"),
                                       Integer("flin"),
                                       Integer("ftna"),
                                       Integer("fonr"),
                                       Integer("fonc"),
                                       Integer("bcna"),
                                       Integer("cfro"),
                                       Integer("cplo"),
                                       Integer("crlo"),
                                       Integer("ccmo"),
                                       Integer("ccoo"),
                                       Integer("ccao"),
                                       Integer("cclo"),
                                       Integer("sybl"),
                                       Integer("syem"),
                                       Integer("syap"),
                                       Integer("syaa"),
                                       Text("orpo", 76),
                                       Text("acpo", 78),
                                       Text("avse", 1200),
                                       Text("cavb", 1200),
                                       Integer("fint"),
                                       Text("tobe", 72),
                                       Text("tobc", 72),
                                       Text("tabe", 74),
                                       Text("tabo", 74),
                                       Text("tpbc", 44),
                                       Text("tpbo", 44),
                                       Integer("catm"),
                                       Integer("cdtm"),
                                       Integer("cctm"),
                                       Integer("cjtm"),
                                       Integer("crtm"),
                                       Flag("alsk")};
constexpr Table tsvtx002{"tsvtx002", Section::BoardSettings, {}, kTsvtx002Columns, 1, KeyForm::PrimaryKey};

// No entry ties this row to those of the same seco in tsvtx001 and tsvtx002. Code that adds,
// copies or deletes a settings code has to treat all three tables together.
constexpr Column kTsvtx003Columns[] = {Text("seco", 10, Required),
                                       Text("cfse", 8),
                                       Flag("vfrp"),
                                       Flag("vrlp"),
                                       Flag("vfip"),
                                       Flag("vtrp"),
                                       Flag("vcmp"),
                                       Integer("crla"),
                                       Integer("cfrp"),
                                       Integer("crlp"),
                                       Integer("cflp"),
                                       Integer("ctrp"),
                                       Integer("ccmp"),
                                       Text("cpts", 1200),
                                       Text("csrp", 1200),
                                       Integer("bcrs"),
                                       Integer("bcrv"),
                                       Integer("bctv"),
                                       Integer("bcsa"),
                                       Integer("prsh"),
                                       Text("txapath", 254),
                                       Text("txaenginemachine", 254),
                                       Text("rzpa", 199)};
constexpr Table tsvtx003{"tsvtx003", Section::BoardSettings, {}, kTsvtx003Columns, 1, KeyForm::PrimaryKey};

// An insert leaves cflt out and then has to learn the number the database gave, because the
// conditions of the filter need it. The filter row therefore comes first and its conditions
// second. seco is optional and has the width of the settings code in the board tables.
constexpr Column kFiltersColumns[] = {NumberedByDatabase("cflt"), Text("seco", 10), Integer("tviw"), Text("fltr", 29)};
constexpr Index kFiltersIndexes[] = {
    {"filters_seco", "seco, tviw", "Filters are listed per settings code and view."},
};
constexpr Table filters{"filters", Section::ListFilters, {}, kFiltersColumns, 1, KeyForm::PrimaryKey, kFiltersIndexes};

constexpr Column kFilterconditionsColumns[] = {Integer("cflt", Required), Integer("seqn"), Integer("cfld"),
                                               Integer("oper"), Text("valu", 29)};
constexpr Index kFilterconditionsIndexes[] = {
    {"filterconditions_cflt", "cflt", "Conditions are read and replaced per filter."},
};
// There is no key, so neither the order nor the uniqueness of conditions is enforced: two equal
// rows for one filter are accepted, and seqn may be empty or repeated. Single rows cannot be
// addressed reliably, which fits replacing the conditions of a filter as a whole through the cflt
// index.
constexpr Table filterconditions{"filterconditions", Section::ListFilters,    {}, kFilterconditionsColumns, 0,
                                 KeyForm::None,      kFilterconditionsIndexes};

// Gives the heading for a section's tables. Some headings contain line breaks, so code that writes
// them as comments must mark each line and not just the first. They also carry rules that the
// tables themselves leave out: the three settings tables and two of the change logs have an empty
// comment.
std::string_view SectionTitle(Section section)
{
    switch (section) {
    case Section::ErpMirror: return "ERP mirror tables";
    case Section::CopyControl: return "Copy control";
    case Section::ChangeLogs:
        return "Change logs: one row per key with its latest change; time is UTC,\n"
               "action is I (inserted), U (updated) or D (deleted).  Readers select the rows\n"
               "changed after a point in time.";
    case Section::BoardSettings:
        return "Planning board settings, one row per settings code in each of the three\n"
               "tables.  The board reads them by column position: keep the column order.";
    case Section::ListFilters: return "List filters of the planning board.  cflt is assigned by the database.";
    }
    // Reached only by a value that is none of the enumerators above. A new section without its own
    // case ends up here as well and gets an empty heading.
    return {};
}

// Compares names exactly, including case, and walks the columns in order, which is cheap for lists
// of this size. The pointer refers to the table's own constant array, so it stays valid and must
// not be freed; a name that is not found gives nullptr.
const Column *Table::find(std::string_view name) const
{
    const auto found = std::find_if(columns.begin(), columns.end(), [&](const Column &c) { return c.name == name; });
    return found == columns.end() ? nullptr : &*found;
}

// For callers that name a column they know to exist: a wrong name counts as a programming error
// and throws, so there is no result to test. Use find when a missing column is a normal outcome.
const Column &Table::column(std::string_view name) const
{
    if (const Column *found = find(name))
        return *found;
    // The parameter hides the member of the same name, so this-> is needed to print the table.
    // Asking tsmdm000 for "abc" gives "no column abc in tsmdm000".
    throw std::logic_error("no column " + std::string(name) + " in " + std::string(this->name));
}

// A new table must be added here as well as defined above, or FindTable will not see it. Tables of
// one section stand together. The position is not the id used by the data copy: tscfg220 comes
// before tscfg200 here, while their ids are 11 and 10.
std::span<const Table *const> Tables()
{
    static constexpr const Table *all[] = {
        &tsmdm000,       &tsclm020,    &tsclm024,        &tsmdm030,       &tsmdm100,       &tsmdm105,     &tsmdm130,
        &tsmdm135,       &tsmdm140,    &tscfg220,        &tscfg200,       &tssoc200,       &tssoc205,     &tssoc206,
        &tssoc210,       &tsspc200,    &tcccp001,        &tcccp030,       &tccom130,       &tsparameters, &tstables,
        &tssyncschedule, &tsfullsyncs, &tssoc200_audit,  &tssoc210_audit, &tssoc206_audit, &tsvtx001,     &tsvtx002,
        &tsvtx003,       &filters,     &filterconditions};
    // The result is only a view of the array, which is static so that it outlives the call.
    return all;
}

// Searches the whole schema, including the control, log, settings and filter tables, whereas
// TableIdFromCode knows only the mirrored ones. The match is exact and case-sensitive. An unknown
// or empty name gives nullptr, which the caller has to test before use.
const Table *FindTable(std::string_view name)
{
    for (const Table *table : Tables())
        if (table->name == name)
            return table;
    return nullptr;
}

} // namespace dbschema

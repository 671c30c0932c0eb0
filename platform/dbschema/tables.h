#pragma once

#include <span>
#include <string_view>

// The tables of the planning database, described once. This description is the contract every
// program shares: the table scripts of both engines are generated from it, the planning board
// binds its columns with these kinds and widths, and the stand-in ERP keeps its mirror tables
// with these codes and columns.
//
// Column order is part of the contract: the board reads "table.*" results by position and the
// data copy writes the columns in this order. Never reorder columns; add new ones at the end.
namespace dbschema {

// How a column is held.
//  Text       - a code or text of up to `width` characters (VARCHAR)
//  FixedText  - a text of exactly `width` characters (CHAR)
//  Flag       - 0 or 1 (SMALLINT)
//  SmallInt   - a small code such as a platform or a repeat unit (SMALLINT)
//  Integer    - a 32-bit number: statuses, line numbers, hhmm times
//  Double     - a number with decimals
//  DateTime   - a date and time, local time unless the table says UTC
//  Date       - a calendar day, held as a date-time at midnight
//  TimeOfDay  - a time of day "HH:MM:SS"
enum class Kind { Text, FixedText, Flag, SmallInt, Integer, Double, DateTime, Date, TimeOfDay };

struct Column
{
    std::string_view name;
    Kind kind = Kind::Text;
    int width = 0; // characters of a Text or FixedText column, else 0
    bool required = false; // NOT NULL
    bool zeroByDefault = false; // DEFAULT 0
    bool assignedByDatabase = false; // an integer key the database numbers itself
    bool localOnly = false; // kept by the planning side only; the ERP has no such column
};

enum class Section { ErpMirror, CopyControl, ChangeLogs, BoardSettings, ListFilters };

enum class KeyForm { None, PrimaryKey, Unique };

struct Index
{
    std::string_view name;
    std::string_view columns; // the column list as written: "emno, pstm"
    std::string_view comment; // lines separated by '\n'; may be empty
};

struct Table
{
    std::string_view name;
    Section section;
    std::string_view comment; // lines separated by '\n'
    std::span<const Column> columns;
    int keyLength = 0; // the key is the first keyLength columns
    KeyForm keyForm = KeyForm::None;
    std::span<const Index> indexes = {};

    std::span<const Column> key() const { return columns.first(std::size_t(keyLength)); }
    // The column of that name; nullptr when the table has none.
    const Column *find(std::string_view column) const;
    // The column of that name, which must exist (std::logic_error otherwise: a programming error).
    const Column &column(std::string_view column) const;
};

// What a section of tables is for, as lines separated by '\n'.
std::string_view SectionTitle(Section section);

// ERP mirror tables: service master data and reference data.
extern const Table tsmdm000; // general service parameters (one row)
extern const Table tsclm020; // response times
extern const Table tsclm024; // priority time scales
extern const Table tsmdm030; // service types
extern const Table tsmdm100; // service centres
extern const Table tsmdm105; // service areas
extern const Table tsmdm130; // skills
extern const Table tsmdm135; // skills by engineer
extern const Table tsmdm140; // engineers
extern const Table tscfg220; // service configurations
extern const Table tscfg200; // service objects
// ERP mirror tables: orders and the plan.
extern const Table tssoc200; // service orders
extern const Table tssoc205; // service-order engineers
extern const Table tssoc206; // assignment lines
extern const Table tssoc210; // activities
extern const Table tsspc200; // planned activities
extern const Table tcccp001; // availability types
extern const Table tcccp030; // calendar lines
extern const Table tccom130; // addresses
// Copy control.
extern const Table tsparameters;
extern const Table tstables;
extern const Table tssyncschedule;
extern const Table tsfullsyncs;
// Change logs.
extern const Table tssoc200_audit;
extern const Table tssoc210_audit;
extern const Table tssoc206_audit;
// Planning board settings and list filters.
extern const Table tsvtx001;
extern const Table tsvtx002;
extern const Table tsvtx003;
extern const Table filters;
extern const Table filterconditions;

// Every table, in the order the scripts create them.
std::span<const Table *const> Tables();
// The table of that name (lower case); nullptr when there is none.
const Table *FindTable(std::string_view name);

} // namespace dbschema

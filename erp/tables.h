#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <type_traits>
#include <vector>

namespace erp {

// A column name of one to eight Latin-1 characters as one number, its characters' codes byte by
// byte; 0 for any other name (no packed name is 0). A name is found among a table's columns with
// one comparison per column; for a literal name the compiler works the number out.
template<typename Char>
constexpr quint64 packedColumnName(const Char *name, std::size_t size)
{
    if (size == 0 || size > 8)
        return 0;
    quint64 packed = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(name[i]);
        if (c > 0xff)
            return 0;
        packed |= quint64(c) << (8 * i);
    }
    return packed;
}

// How a column is held in the store and in memory.
//  Text   - a code or text, stored without trailing blanks
//  Int    - a 32-bit number (statuses, line numbers)
//  Real   - a double (durations, hours, rates)
//  Flag   - 0 or 1
//  Moment - a date-time; in memory seconds since 1970 (0 = none), in the store a
//           local-time text "YYYY-MM-DD HH:MM:SS" or NULL
//  Day    - a calendar day as text "YYYY-MM-DD"
enum class ColumnType { Text, Int, Real, Flag, Moment, Day };

struct ColumnDef
{
    QString name;
    ColumnType type;
};

// One table of the ERP store: its code, its columns in order and its key columns.
class TableDef
{
public:
    TableDef(QString code, std::vector<ColumnDef> columns, QStringList key);

    const QString &code() const { return m_code; }
    const std::vector<ColumnDef> &columns() const { return m_columns; }
    const QStringList &key() const { return m_key; }
    // Index of a column by name, in any letter case as in SQL ("CCur" is ccur); -1 when the
    // table has no such column.
    int indexOf(const QString &column) const;
    // Index of a column that must exist (a programming error otherwise).
    int require(const QString &column) const;
    // The same for a name and its packedColumnName (a literal's, worked out where it is written).
    int require(QLatin1StringView column, quint64 packedName) const;

private:
    QString m_code;
    std::vector<ColumnDef> m_columns;
    QStringList m_key;
    QHash<QString, int> m_index;
    // Each column's name packed into one number (see packedColumnName), so that a literal name is found
    // with one comparison per column; 0 for a name too long to pack.
    std::vector<quint64> m_packedNames;
};

// The tables of the ERP store. The business tables are the planning database's mirror tables
// as platform/dbschema describes them (codes, columns in order, kinds, keys), without the
// columns the planning side keeps for itself; the ERP's own tables hold its service parameters
// and the journal of changes.
namespace table {
const TableDef &generalParameters(); // tsmdm000
const TableDef &responseTimes(); // tsclm020
const TableDef &priorityTimeScales(); // tsclm024
const TableDef &serviceTypes(); // tsmdm030
const TableDef &serviceCenters(); // tsmdm100
const TableDef &serviceAreas(); // tsmdm105
const TableDef &skills(); // tsmdm130
const TableDef &skillsByEngineer(); // tsmdm135
const TableDef &engineers(); // tsmdm140
const TableDef &addresses(); // tccom130
const TableDef &availabilityTypes(); // tcccp001
const TableDef &calendarLines(); // tcccp030
const TableDef &configurations(); // tscfg220
const TableDef &objects(); // tscfg200
const TableDef &orders(); // tssoc200
const TableDef &orderEngineers(); // tssoc205
const TableDef &assignments(); // tssoc206
const TableDef &activities(); // tssoc210
const TableDef &plannedActivities(); // tsspc200
const TableDef &serviceParameters(); // erpparameters

// Every journalled business table, in an order in which rows can be loaded.
const std::vector<const TableDef *> &business();
const TableDef *byCode(const QString &code);
} // namespace table

} // namespace erp

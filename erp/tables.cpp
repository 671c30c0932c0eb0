/*
 * Describes the ERP store's tables as TableDef objects and finds their columns by name. Most
 * descriptions are derived from dbschema mirror tables: mirrorOf() has mirrored() convert a mirror
 * on first use and hands out that same object from then on. The service parameters are spelled out
 * by hand instead. Each accessor returns a reference to a function-local static, so callers may
 * keep its address while the program runs, as business() does. byCode() goes the other way, from a
 * table's code to its description.
 */
#include "erp/tables.h"

#include "platform/dbschema/tables.h"

#include <algorithm>
#include <stdexcept>

namespace erp {

TableDef::TableDef(QString code, std::vector<ColumnDef> columns, QStringList key)
    : m_code(std::move(code))
    , m_columns(std::move(columns))
    , m_key(std::move(key))
{
    m_packedNames.reserve(m_columns.size());
    // Both lookup structures hold positions in m_columns, so they stay right only while the
    // columns keep their order. The index has lower-cased names; the packed names keep the
    // declared case.
    for (int i = 0; i < int(m_columns.size()); ++i) {
        m_index.insert(m_columns[i].name.toLower(), i);
        const QString &name = m_columns[i].name;
        m_packedNames.push_back(
            packedColumnName(reinterpret_cast<const char16_t *>(name.utf16()), std::size_t(name.size())));
    }
}

int TableDef::indexOf(const QString &column) const
{
    // A name already in lower case is found here without building a lowered copy; "CCur" misses
    // and is found as "ccur" by the second lookup.
    const auto found = m_index.constFind(column);
    return found != m_index.cend() ? *found : m_index.value(column.toLower(), -1);
}

int TableDef::require(const QString &column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw std::logic_error(("no column " + column + " in " + m_code).toStdString());
    return i;
}

int TableDef::require(QLatin1StringView column, quint64 packedName) const
{
    // A packed name of 0 must skip the search, since columns whose names cannot be packed also
    // hold 0 and the first of them would match.
    if (packedName) {
        const auto found = std::find(m_packedNames.begin(), m_packedNames.end(), packedName);
        // The position in m_packedNames is the column's index: "plnm" in erpparameters gives 3.
        if (found != m_packedNames.end())
            return int(found - m_packedNames.begin());
    }
    // Names that cannot be packed, or are written in another letter case than declared, end up
    // here, as do unknown ones, which throw.
    return require(QString(column));
}

namespace table {
namespace {

ColumnType storedType(dbschema::Kind kind)
{
    switch (kind) {
    case dbschema::Kind::Text:
    case dbschema::Kind::FixedText:
    // ColumnType has no time of day, so such a column is held as plain text.
    case dbschema::Kind::TimeOfDay: return ColumnType::Text;
    case dbschema::Kind::Flag: return ColumnType::Flag;
    case dbschema::Kind::SmallInt:
    case dbschema::Kind::Integer: return ColumnType::Int;
    case dbschema::Kind::Double: return ColumnType::Real;
    case dbschema::Kind::DateTime: return ColumnType::Moment;
    case dbschema::Kind::Date: return ColumnType::Day;
    }
    return ColumnType::Text;
}

QString nameOf(std::string_view name)
{
    // The size is passed because a string_view need not end in a zero byte.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The ERP's table behind a mirror table of the planning database: the same code, columns and
// key, without the columns the planning side keeps for itself (the copy mark, computed texts).
TableDef mirrored(const dbschema::Table &mirror)
{
    std::vector<ColumnDef> columns;
    for (const dbschema::Column &column : mirror.columns)
        if (!column.localOnly)
            columns.push_back({nameOf(column.name), storedType(column.kind)});
    QStringList key;
    // Key names are not checked against the columns kept above, so a key column must not be
    // localOnly.
    for (const dbschema::Column &column : mirror.key())
        key << nameOf(column.name);
    return TableDef(nameOf(mirror.name), std::move(columns), std::move(key));
}

// Each mirror table gets its own instantiation and so its own static.
template<const dbschema::Table &Mirror>
const TableDef &mirrorOf()
{
    static const TableDef table = mirrored(Mirror);
    return table;
}

} // namespace

const TableDef &generalParameters()
{
    return mirrorOf<dbschema::tsmdm000>();
}
const TableDef &responseTimes()
{
    return mirrorOf<dbschema::tsclm020>();
}
const TableDef &priorityTimeScales()
{
    return mirrorOf<dbschema::tsclm024>();
}
const TableDef &serviceTypes()
{
    return mirrorOf<dbschema::tsmdm030>();
}
const TableDef &serviceCenters()
{
    return mirrorOf<dbschema::tsmdm100>();
}
const TableDef &serviceAreas()
{
    return mirrorOf<dbschema::tsmdm105>();
}
const TableDef &skills()
{
    return mirrorOf<dbschema::tsmdm130>();
}
const TableDef &skillsByEngineer()
{
    return mirrorOf<dbschema::tsmdm135>();
}
const TableDef &engineers()
{
    return mirrorOf<dbschema::tsmdm140>();
}
const TableDef &addresses()
{
    return mirrorOf<dbschema::tccom130>();
}
const TableDef &availabilityTypes()
{
    return mirrorOf<dbschema::tcccp001>();
}
const TableDef &calendarLines()
{
    return mirrorOf<dbschema::tcccp030>();
}
const TableDef &configurations()
{
    return mirrorOf<dbschema::tscfg220>();
}
const TableDef &objects()
{
    return mirrorOf<dbschema::tscfg200>();
}
const TableDef &orders()
{
    return mirrorOf<dbschema::tssoc200>();
}
const TableDef &orderEngineers()
{
    return mirrorOf<dbschema::tssoc205>();
}
const TableDef &assignments()
{
    return mirrorOf<dbschema::tssoc206>();
}
const TableDef &activities()
{
    return mirrorOf<dbschema::tssoc210>();
}
const TableDef &plannedActivities()
{
    return mirrorOf<dbschema::tsspc200>();
}

const TableDef &serviceParameters()
{
    // comp company, fdow first day of the week (1 Sunday .. 7 Saturday), wset the second
    // week setting (first week of the year rule), plnm planning method (10 orders, 5
    // activities), untd duration unit, lrtu labour-rate time unit, mxit maximum
    // interruption in hours.
    constexpr ColumnType I = ColumnType::Int;
    constexpr ColumnType T = ColumnType::Text;
    static const TableDef t(
        "erpparameters",
        {{"comp", I}, {"fdow", I}, {"wset", I}, {"plnm", I}, {"untd", T}, {"lrtu", T}, {"mxit", ColumnType::Real}},
        {"comp"});
    return t;
}

// A new mirror table needs an entry here besides its accessor, or byCode() will not find it.
const std::vector<const TableDef *> &business()
{
    static const std::vector<const TableDef *> all = {
        &generalParameters(), &responseTimes(), &priorityTimeScales(), &serviceTypes(),     &serviceCenters(),
        &serviceAreas(),      &skills(),        &skillsByEngineer(),   &engineers(),        &addresses(),
        &availabilityTypes(), &calendarLines(), &configurations(),     &objects(),          &orders(),
        &orderEngineers(),    &assignments(),   &activities(),         &plannedActivities()};
    return all;
}

const TableDef *byCode(const QString &code)
{
    for (const TableDef *t : business())
        if (t->code() == code)
            return t;
    // The service parameters are not in business(), so their code is compared separately. Codes
    // match in exact letter case, unlike column names; an unknown code gives nullptr.
    return code == serviceParameters().code() ? &serviceParameters() : nullptr;
}

} // namespace table
} // namespace erp

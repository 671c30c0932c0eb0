#include "vuvidovur/database/bindings.h"

#include "vuvidovur/database/schemacolumns.h"
#include "vuvidovur/records/joinedcolumns.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace vuvidovur::database {

using namespace records;

namespace bindings {

namespace {

using odbc::BoundColumn;
using schemacolumns::Bind;
namespace db = dbschema;

template<std::size_t N>
using Columns = std::array<BoundColumn, N>;

// Texts the design's record buffers hold narrower than their columns: the sold-to name of an
// order, and the street of the address joined to an order. A longer value is reported truncated.
constexpr int kSoldToNameBuffer = 35;
constexpr int kOrderStreetBuffer = 30;

BoundColumn Narrowed(BoundColumn column, int width)
{
    column.width = width;
    return column;
}

// The named columns of a table, in the order given, at `first` and the ordinals after it (all
// by name when `first` is 0).
template<std::size_t N>
Columns<N> Bound(const db::Table &table, const std::string_view (&names)[N], int first = 0)
{
    Columns<N> columns;
    for (std::size_t i = 0; i < N; ++i)
        columns[i] = Bind(table, names[i], first == 0 ? 0 : first + int(i));
    return columns;
}

template<std::size_t N, std::size_t... I>
BindingPtr FromArray(const Columns<N> &columns, std::index_sequence<I...>)
{
    return std::make_shared<const odbc::Binding>(odbc::Binding{columns[I]...});
}

// One binding of several column groups, in order.
template<std::size_t... N>
BindingPtr Make(const Columns<N> &...groups)
{
    Columns<(N + ...)> all;
    std::size_t next = 0;
    ((std::copy(groups.begin(), groups.end(), all.begin() + next), next += N), ...);
    return FromArray(all, std::make_index_sequence<(N + ...)>());
}

// The five texts of a tccom130 row, under a prefix, at `first` and the four ordinals after it
// (all by name when `first` is 0).
Columns<5> Address(const std::string &prefix, int first)
{
    Columns<5> columns = Bound(db::tccom130, {"nama", "namc", "hono", "name", "pstc"}, first);
    for (BoundColumn &column : columns)
        column.name = prefix + column.name;
    return columns;
}

Columns<30> OrderColumns()
{
    Columns<30> columns =
        Bound(db::tssoc200, {"orno", "ccfg", "lcad", "cprj", "ordt", "osta", "cwoc", "csar", "emno", "blyn",
                             "ityn", "crit", "ordu", "tvdu", "pstm", "pftm", "estm", "lftm", "otim", "appo",
                             "rsrp", "tstm", "astm", "aftm", "csco", "csqu", "stbp", "emer", "ract", "stna"});
    columns.back() = Narrowed(columns.back(), kSoldToNameBuffer);
    return columns;
}

Columns<28> ActivityColumns()
{
    return Bound(db::tssoc210, {"orno", "acln", "crac", "dsca", "cstp", "cagr", "ccfg", "crob", "oseq", "ccll",
                                "crtc", "prpr", "cupr", "obpr", "cprl", "cstn", "asta", "skla", "sklb", "sklc",
                                "acdu", "appo", "pstm", "pftm", "estm", "lftm", "astm", "aftm"});
}

// The order fields of an activity row, from `first` on: blyn, emer, lcad, stna, ccfg.
Columns<5> OrderOfActivity(int first)
{
    return {Bind(db::tssoc200, "blyn", first, joined::kOrderBlocked),
            Bind(db::tssoc200, "emer", first + 1, joined::kOrderEmergency),
            Bind(db::tssoc200, "lcad", first + 2, joined::kOrderLocationAddress),
            Narrowed(Bind(db::tssoc200, "stna", first + 3, joined::kOrderSoldToName), kSoldToNameBuffer),
            Bind(db::tssoc200, "ccfg", first + 4, joined::kOrderConfiguration)};
}

// The names of the configuration's three engineers and of the object's engineer, and the
// configuration description, from `first` on.
Columns<5> EngineerNamesAndConfiguration(int first)
{
    return {Bind(db::tsmdm140, "dsca", first, joined::kFirstPreferredEngineerName),
            Bind(db::tsmdm140, "dsca", first + 1, joined::kSecondPreferredEngineerName),
            Bind(db::tsmdm140, "dsca", first + 2, joined::kResponsibleEngineerName),
            Bind(db::tsmdm140, "dsca", first + 3, joined::kObjectEngineerName),
            Bind(db::tscfg220, "dsca", first + 4, joined::kConfigurationDescription)};
}

// The three addresses of an activity row: object, configuration, order.
Columns<15> ActivityAddresses(int first)
{
    Columns<15> all;
    const Columns<5> parts[] = {Address(joined::kObjectAddressPrefix, first),
                                Address(joined::kConfigurationAddressPrefix, first + 5),
                                Address(joined::kOrderAddressPrefix, first + 10)};
    for (int i = 0; i < 3; ++i)
        std::copy(parts[i].begin(), parts[i].end(), all.begin() + 5 * i);
    return all;
}

// The 22 columns that the by-objects statement appends after tssoc210.*, from `first` on.
Columns<22> ObjectRowTail(int first)
{
    Columns<22> all;
    const Columns<5> order = OrderOfActivity(first);
    const Columns<2> codes = {Bind(db::tscfg220, "cadr", first + 5, joined::kConfigurationAddressCode),
                              Bind(db::tscfg200, "cdel", first + 6, joined::kObjectAddressCode)};
    const Columns<15> addresses = ActivityAddresses(first + 7);
    auto out = std::copy(order.begin(), order.end(), all.begin());
    out = std::copy(codes.begin(), codes.end(), out);
    std::copy(addresses.begin(), addresses.end(), out);
    return all;
}

} // namespace

const BindingPtr &OrderPlain()
{
    static const BindingPtr binding = Make(OrderColumns());
    return binding;
}

const BindingPtr &OrderJoined()
{
    // tssoc200.*, tccom130.*, then the three configuration engineers, the object engineer and
    // the configuration description.
    static const BindingPtr binding = [] {
        Columns<5> address = Address("", 0);
        address[1] = Narrowed(address[1], kOrderStreetBuffer);
        return Make(OrderColumns(), address, EngineerNamesAndConfiguration(-5));
    }();
    return binding;
}

const BindingPtr &OrderNamedColumns()
{
    static const BindingPtr binding = [] {
        Columns<26> order = Bound(db::tssoc200, {"orno", "ccfg", "ordt", "osta", "cwoc", "csar", "emno", "blyn", "emer",
                                                 "ityn", "crit", "ordu", "tvdu", "pstm", "pftm", "estm", "lftm", "otim",
                                                 "appo", "rsrp", "ract", "tstm", "astm", "aftm", "stna", "lcad"});
        order[24] = Narrowed(order[24], kSoldToNameBuffer);
        return Make(order, Bound(db::tccom130, {"nama", "name", "pstc"}));
    }();
    return binding;
}

const BindingPtr &ActivityPlain()
{
    static const BindingPtr binding = Make(ActivityColumns());
    return binding;
}

const BindingPtr &ActivityJoined()
{
    // tssoc210.*, the order fields, the four engineer names, the configuration and object
    // descriptions and the three addresses: 26 columns after the activity's own.
    static const BindingPtr binding =
        Make(ActivityColumns(), OrderOfActivity(-26), EngineerNamesAndConfiguration(-21),
             Columns<1>{Bind(db::tscfg200, "dsca", -16, joined::kObjectDescription)}, ActivityAddresses(-15));
    return binding;
}

const BindingPtr &ActivityByObjects()
{
    static const BindingPtr binding = Make(ActivityColumns(), ObjectRowTail(-22));
    return binding;
}

const BindingPtr &ActivityAssigned()
{
    // The by-objects row, then the 13 assignment-line columns of tssoc206 (orno and acln unread).
    static const BindingPtr binding =
        Make(ActivityColumns(), ObjectRowTail(-35),
             Columns<11>{Bind(db::tssoc206, "asln", -12), Bind(db::tssoc206, "emno", -10, joined::kAssignmentEngineer),
                         Bind(db::tssoc206, "dltm", -9), Bind(db::tssoc206, "actm", -8), Bind(db::tssoc206, "rjtm", -7),
                         Bind(db::tssoc206, "pstm", -6, joined::kAssignmentPlannedStart),
                         Bind(db::tssoc206, "pftm", -5, joined::kAssignmentPlannedFinish),
                         Bind(db::tssoc206, "astm", -4, joined::kAssignmentExecutionStart),
                         Bind(db::tssoc206, "aftm", -3, joined::kAssignmentExecutionFinish),
                         Bind(db::tssoc206, "jctm", -2), Bind(db::tssoc206, "ltct", -1)});
    return binding;
}

namespace {

Columns<7> EngineerColumns()
{
    return Bound(db::tsmdm140, {"emno", "dsca", "cwoc", "csar", "frmn", "mpod", "ccal"});
}

} // namespace

const BindingPtr &Engineer()
{
    static const BindingPtr binding = Make(EngineerColumns());
    return binding;
}

const BindingPtr &EngineerWithCentreCalendar()
{
    static const BindingPtr binding =
        Make(EngineerColumns(), Columns<1>{Bind(db::tsmdm100, "ccal", -1, joined::kServiceCenterCalendar)});
    return binding;
}

const BindingPtr &PlannedActivity()
{
    static const BindingPtr binding = Make(
        Bound(db::tsspc200, {"ccfg", "crac", "aseq", "dsca", "cagr", "cstp", "cwoc", "crob", "oseq", "esct", "psct",
                             "pfct", "lfct", "adur", "trtm", "skla", "sklb", "sklc", "appo", "stat", "orno", "acln"}),
        Columns<1>{Bind(db::tssoc210, "asta", -1)});
    return binding;
}

const BindingPtr &CalendarLine()
{
    static const BindingPtr binding = Make(Bound(db::tcccp030, {"ccal", "ract", "ustm", "uftm", "ahrs"}));
    return binding;
}

const BindingPtr &ServiceType()
{
    static const BindingPtr binding = Make(Bound(db::tsmdm030, {"cstp", "dsca", "prod", "ract", "dahe"}));
    return binding;
}

const BindingPtr &PriorityTimeScale()
{
    static const BindingPtr binding = Make(Bound(db::tsclm024, {"sltt", "dsca"}));
    return binding;
}

const BindingPtr &ResponseTime()
{
    static const BindingPtr binding = Make(Bound(db::tsclm020, {"crtc", "dsca", "ccal", "rctt", "enst", "sltn"}));
    return binding;
}

const BindingPtr &Skill()
{
    static const BindingPtr binding = Make(Bound(db::tsmdm130, {"skll", "dsca"}));
    return binding;
}

const BindingPtr &AvailabilityType()
{
    static const BindingPtr binding = Make(Bound(db::tcccp001, {"ract", "dsca"}));
    return binding;
}

const BindingPtr &Configuration()
{
    static const BindingPtr binding = Make(Bound(db::tscfg220, {"ccfg", "dsca", "cadr", "cwoc", "csar", "teca", "tecb",
                                                                "cusc", "czon", "dist", "trti", "ccal", "ofbp"}));
    return binding;
}

const BindingPtr &Object()
{
    static const BindingPtr binding =
        Make(Bound(db::tscfg200, {"ccfg", "crob", "oseq", "dsca", "emno", "cusc", "manu", "ccal", "cdel"}));
    return binding;
}

const BindingPtr &ServiceCenter()
{
    static const BindingPtr binding = Make(Bound(db::tsmdm100, {"cwoc", "dsca", "wctp", "cmwc"}));
    return binding;
}

const BindingPtr &ServiceArea()
{
    static const BindingPtr binding = Make(Bound(db::tsmdm105, {"csar", "dsca", "artp", "cmsa", "cwoc"}));
    return binding;
}

} // namespace bindings

} // namespace vuvidovur::database

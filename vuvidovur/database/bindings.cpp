#include "vuvidovur/database/bindings.h"

#include "vuvidovur/records/joinedcolumns.h"

#include <array>
#include <string>
#include <utility>

namespace bindings {

namespace {

using odbc::BoundColumn;
using K = odbc::FieldKind;

template<std::size_t N>
using Columns = std::array<BoundColumn, N>;

BoundColumn Text(std::string name, int width, int ordinal = 0)
{
    return {std::move(name), ordinal, K::Text, width};
}

BoundColumn Of(std::string name, K kind, int ordinal = 0)
{
    return {std::move(name), ordinal, kind, 0};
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
Columns<5> Address(const std::string &prefix, int first, int namcWidth = 35)
{
    const auto at = [first](int offset) { return first == 0 ? 0 : first + offset; };
    return {Text(prefix + "nama", 35, at(0)), Text(prefix + "namc", namcWidth, at(1)),
            Text(prefix + "hono", 10, at(2)), Text(prefix + "name", 30, at(3)), Text(prefix + "pstc", 10, at(4))};
}

Columns<30> OrderColumns()
{
    return {Text("orno", 9),         Text("ccfg", 8),         Text("lcad", 9),         Text("cprj", 9),
            Of("ordt", K::DateTime), Of("osta", K::Integer),  Text("cwoc", 6),         Text("csar", 3),
            Text("emno", 6),         Of("blyn", K::Flag),     Of("ityn", K::Flag),     Text("crit", 6),
            Of("ordu", K::Double),   Of("tvdu", K::Double),   Of("pstm", K::DateTime), Of("pftm", K::DateTime),
            Of("estm", K::DateTime), Of("lftm", K::DateTime), Of("otim", K::Flag),     Of("appo", K::Flag),
            Of("rsrp", K::Flag),     Of("tstm", K::DateTime), Of("astm", K::DateTime), Of("aftm", K::DateTime),
            Text("csco", 9),         Text("csqu", 9),         Text("stbp", 9),         Of("emer", K::Flag),
            Of("ract", K::DateTime), Text("stna", 35)};
}

Columns<28> ActivityColumns()
{
    return {Text("orno", 9),         Of("acln", K::Integer),  Text("crac", 8),         Text("dsca", 30),
            Text("cstp", 3),         Text("cagr", 3),         Text("ccfg", 8),         Text("crob", 50),
            Of("oseq", K::Integer),  Text("ccll", 9),         Text("crtc", 3),         Of("prpr", K::Integer),
            Of("cupr", K::Integer),  Of("obpr", K::Integer),  Text("cprl", 10),        Text("cstn", 10),
            Of("asta", K::Integer),  Text("skla", 4),         Text("sklb", 4),         Text("sklc", 4),
            Of("acdu", K::Double),   Of("appo", K::Flag),     Of("pstm", K::DateTime), Of("pftm", K::DateTime),
            Of("estm", K::DateTime), Of("lftm", K::DateTime), Of("astm", K::DateTime), Of("aftm", K::DateTime)};
}

// The order fields of an activity row, from `first` on: blyn, emer, lcad, stna, ccfg.
Columns<5> OrderOfActivity(int first)
{
    return {Of(joined::kOrderBlocked, K::Flag, first), Of(joined::kOrderEmergency, K::Flag, first + 1),
            Text(joined::kOrderLocationAddress, 9, first + 2), Text(joined::kOrderSoldToName, 35, first + 3),
            Text(joined::kOrderConfiguration, 8, first + 4)};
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
    const Columns<2> codes = {Text(joined::kConfigurationAddressCode, 9, first + 5),
                              Text(joined::kObjectAddressCode, 9, first + 6)};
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
    static const BindingPtr binding =
        Make(OrderColumns(), Address("", 0, 30),
             Columns<5>{Text(joined::kFirstPreferredEngineerName, 35, -5),
                        Text(joined::kSecondPreferredEngineerName, 35, -4),
                        Text(joined::kResponsibleEngineerName, 35, -3), Text(joined::kObjectEngineerName, 35, -2),
                        Text(joined::kConfigurationDescription, 50, -1)});
    return binding;
}

const BindingPtr &OrderNamedColumns()
{
    static const BindingPtr binding = Make(Columns<29>{
        Text("orno", 9),         Text("ccfg", 8),         Of("ordt", K::DateTime), Of("osta", K::Integer),
        Text("cwoc", 6),         Text("csar", 3),         Text("emno", 6),         Of("blyn", K::Flag),
        Of("emer", K::Flag),     Of("ityn", K::Flag),     Text("crit", 6),         Of("ordu", K::Double),
        Of("tvdu", K::Double),   Of("pstm", K::DateTime), Of("pftm", K::DateTime), Of("estm", K::DateTime),
        Of("lftm", K::DateTime), Of("otim", K::Flag),     Of("appo", K::Flag),     Of("rsrp", K::Flag),
        Of("ract", K::DateTime), Of("tstm", K::DateTime), Of("astm", K::DateTime), Of("aftm", K::DateTime),
        Text("stna", 35),        Text("lcad", 9),         Text("nama", 35),        Text("name", 30),
        Text("pstc", 10)});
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
        Make(ActivityColumns(), OrderOfActivity(-26),
             Columns<6>{Text(joined::kFirstPreferredEngineerName, 35, -21),
                        Text(joined::kSecondPreferredEngineerName, 35, -20),
                        Text(joined::kResponsibleEngineerName, 35, -19), Text(joined::kObjectEngineerName, 35, -18),
                        Text(joined::kConfigurationDescription, 50, -17), Text(joined::kObjectDescription, 30, -16)},
             ActivityAddresses(-15));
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
             Columns<11>{Of("asln", K::Integer, -12), Text(joined::kAssignmentEngineer, 6, -10),
                         Of("dltm", K::DateTime, -9), Of("actm", K::DateTime, -8), Of("rjtm", K::DateTime, -7),
                         Of(joined::kAssignmentPlannedStart, K::DateTime, -6),
                         Of(joined::kAssignmentPlannedFinish, K::DateTime, -5),
                         Of(joined::kAssignmentExecutionStart, K::DateTime, -4),
                         Of(joined::kAssignmentExecutionFinish, K::DateTime, -3), Of("jctm", K::DateTime, -2),
                         Of("ltct", K::DateTime, -1)});
    return binding;
}

namespace {

Columns<7> EngineerColumns()
{
    return {Text("emno", 6), Text("dsca", 35),     Text("cwoc", 6), Text("csar", 3),
            Text("frmn", 6), Of("mpod", K::Double), Text("ccal", 9)};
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
        Make(EngineerColumns(), Columns<1>{Text(joined::kServiceCenterCalendar, 9, -1)});
    return binding;
}

const BindingPtr &PlannedActivity()
{
    static const BindingPtr binding = Make(Columns<23>{
        Text("ccfg", 8),         Text("crac", 8),         Of("aseq", K::Integer),  Text("dsca", 30),
        Text("cagr", 3),         Text("cstp", 3),         Text("cwoc", 6),         Text("crob", 50),
        Of("oseq", K::Integer),  Of("esct", K::DateTime), Of("psct", K::DateTime), Of("pfct", K::DateTime),
        Of("lfct", K::DateTime), Of("adur", K::Double),   Of("trtm", K::Double),   Text("skla", 4),
        Text("sklb", 4),         Text("sklc", 4),         Of("appo", K::Flag),     Of("stat", K::Integer),
        Text("orno", 9),         Of("acln", K::Integer),  Of("asta", K::Integer, -1)});
    return binding;
}

const BindingPtr &CalendarLine()
{
    static const BindingPtr binding = Make(Columns<5>{Text("ccal", 9), Text("ract", 6), Of("ustm", K::DateTime),
                                                      Of("uftm", K::DateTime), Text("ahrs", 19)});
    return binding;
}

const BindingPtr &ServiceType()
{
    static const BindingPtr binding =
        Make(Columns<5>{Text("cstp", 3), Text("dsca", 30), Text("prod", 50), Text("ract", 6), Of("dahe", K::Flag)});
    return binding;
}

const BindingPtr &PriorityTimeScale()
{
    static const BindingPtr binding = Make(Columns<2>{Of("sltt", K::Double), Text("dsca", 30)});
    return binding;
}

const BindingPtr &ResponseTime()
{
    static const BindingPtr binding = Make(Columns<6>{Text("crtc", 3), Text("dsca", 30), Text("ccal", 9),
                                                      Of("rctt", K::Double), Of("enst", K::Double), Of("sltn", K::Double)});
    return binding;
}

const BindingPtr &Skill()
{
    static const BindingPtr binding = Make(Columns<2>{Text("skll", 4), Text("dsca", 30)});
    return binding;
}

const BindingPtr &AvailabilityType()
{
    static const BindingPtr binding = Make(Columns<2>{Text("ract", 6), Text("dsca", 30)});
    return binding;
}

const BindingPtr &Configuration()
{
    static const BindingPtr binding = Make(Columns<13>{
        Text("ccfg", 8), Text("dsca", 50), Text("cadr", 9), Text("cwoc", 6), Text("csar", 3), Text("teca", 6),
        Text("tecb", 6), Text("cusc", 3), Text("czon", 3), Of("dist", K::Double), Of("trti", K::Double), Text("ccal", 9),
        Text("ofbp", 9)});
    return binding;
}

const BindingPtr &Object()
{
    static const BindingPtr binding =
        Make(Columns<9>{Text("ccfg", 8), Text("crob", 50), Of("oseq", K::Integer), Text("dsca", 30), Text("emno", 6),
                        Text("cusc", 3), Text("manu", 25), Text("ccal", 9), Text("cdel", 9)});
    return binding;
}

const BindingPtr &ServiceCenter()
{
    static const BindingPtr binding =
        Make(Columns<4>{Text("cwoc", 6), Text("dsca", 30), Of("wctp", K::Integer), Text("cmwc", 6)});
    return binding;
}

const BindingPtr &ServiceArea()
{
    static const BindingPtr binding = Make(
        Columns<5>{Text("csar", 3), Text("dsca", 30), Of("artp", K::Integer), Text("cmsa", 3), Text("cwoc", 6)});
    return binding;
}

} // namespace bindings

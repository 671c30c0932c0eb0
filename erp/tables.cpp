#include "erp/tables.h"

#include <stdexcept>

namespace erp {

TableDef::TableDef(QString code, std::vector<ColumnDef> columns, QStringList key)
    : m_code(std::move(code)), m_columns(std::move(columns)), m_key(std::move(key))
{
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_index.insert(m_columns[i].name, i);
}

int TableDef::require(const QString &column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw std::logic_error(("no column " + column + " in " + m_code).toStdString());
    return i;
}

namespace table {
namespace {

constexpr ColumnType T = ColumnType::Text;
constexpr ColumnType I = ColumnType::Int;
constexpr ColumnType R = ColumnType::Real;
constexpr ColumnType F = ColumnType::Flag;
constexpr ColumnType M = ColumnType::Moment;
constexpr ColumnType D = ColumnType::Day;

} // namespace

const TableDef &generalParameters()
{
    static const TableDef t("tsmdm000", {{"skla", T}, {"sklb", T}, {"sklc", T}, {"untd", T}}, {"skla"});
    return t;
}

const TableDef &responseTimes()
{
    static const TableDef t("tsclm020",
        {{"crtc", T}, {"dsca", T}, {"ccal", T}, {"rctt", R}, {"enst", R}, {"sltn", R}}, {"crtc"});
    return t;
}

const TableDef &priorityTimeScales()
{
    static const TableDef t("tsclm024", {{"sltt", R}, {"dsca", T}}, {"sltt"});
    return t;
}

const TableDef &serviceTypes()
{
    static const TableDef t("tsmdm030", {{"cstp", T}, {"dsca", T}, {"prod", T}, {"ract", T}, {"dahe", F}}, {"cstp"});
    return t;
}

const TableDef &serviceCenters()
{
    static const TableDef t("tsmdm100",
        {{"cwoc", T}, {"dsca", T}, {"ccal", T}, {"wctp", T}, {"cmwc", T}, {"cwar", T}, {"clrt", R}, {"srtp", T},
            {"srep", T}},
        {"cwoc"});
    return t;
}

const TableDef &serviceAreas()
{
    static const TableDef t("tsmdm105",
        {{"csar", T}, {"dsca", T}, {"artp", T}, {"cmsa", T}, {"cwoc", T}, {"cwar", T}, {"trti", R}, {"dist", R},
            {"ccha", R}, {"CCur", T}, {"clrt", R}},
        {"csar"});
    return t;
}

const TableDef &skills()
{
    static const TableDef t("tsmdm130", {{"skll", T}, {"dsca", T}, {"clrt", R}}, {"skll"});
    return t;
}

const TableDef &skillsByEngineer()
{
    static const TableDef t("tsmdm135", {{"emno", T}, {"skll", T}, {"cogr", T}, {"afct", R}}, {"emno", "skll", "cogr"});
    return t;
}

const TableDef &engineers()
{
    static const TableDef t("tsmdm140",
        {{"emno", T}, {"dsca", T}, {"cwoc", T}, {"ccal", T}, {"cadr", T}, {"frmn", T}, {"csar", T}, {"ccar", T},
            {"ouser", T}, {"mpod", R}},
        {"emno"});
    return t;
}

const TableDef &addresses()
{
    static const TableDef t("tccom130",
        {{"cadr", T}, {"nama", T}, {"namc", T}, {"hono", T}, {"name", T}, {"pstc", T}}, {"cadr"});
    return t;
}

const TableDef &availabilityTypes()
{
    static const TableDef t("tcccp001", {{"ract", T}, {"dsca", T}, {"ptmu", T}, {"hrsd", R}, {"avlb", I}}, {"ract"});
    return t;
}

const TableDef &calendarLines()
{
    static const TableDef t("tcccp030",
        {{"ccal", T}, {"ract", T}, {"stdt", D}, {"sttm", I}, {"endt", D}, {"entm", I}, {"cutm", R}, {"ccap", R},
            {"ustm", M}, {"uftm", M}},
        {"ccal", "ract", "stdt", "sttm"});
    return t;
}

const TableDef &configurations()
{
    static const TableDef t("tscfg220",
        {{"ccfg", T}, {"dsca", T}, {"ofbp", T}, {"cwoc", T}, {"csar", T}, {"tecr", T}, {"teca", T}, {"tecb", T},
            {"cusc", T}, {"czon", T}, {"dist", R}, {"trti", R}, {"ccal", T}, {"cadr", T}},
        {"ccfg"});
    return t;
}

const TableDef &objects()
{
    static const TableDef t("tscfg200",
        {{"ccfg", T}, {"crob", T}, {"oseq", I}, {"dsca", T}, {"cogr", T}, {"emno", T}, {"cusc", T}, {"manu", T},
            {"ccal", T}, {"cdel", T}},
        {"ccfg", "crob", "oseq"});
    return t;
}

const TableDef &orders()
{
    static const TableDef t("tssoc200",
        {{"orno", T}, {"ccfg", T}, {"ofbp", T}, {"stna", T}, {"lcad", T}, {"cprj", T}, {"ordt", M}, {"osta", I},
            {"cwoc", T}, {"csar", T}, {"emno", T}, {"blyn", F}, {"ityn", F}, {"crit", T}, {"ordu", R}, {"tvdu", R},
            {"pstm", M}, {"pftm", M}, {"estm", M}, {"lftm", M}, {"otim", F}, {"appo", F}, {"rsrp", F}, {"tstm", M},
            {"astm", M}, {"aftm", M}, {"csco", T}, {"csqu", T}, {"stbp", T}, {"emer", F}, {"minu", I}, {"ract", M}},
        {"orno"});
    return t;
}

const TableDef &orderEngineers()
{
    static const TableDef t("tssoc205", {{"orno", T}, {"line", I}, {"emno", T}, {"acln", I}}, {"orno", "line"});
    return t;
}

const TableDef &assignments()
{
    static const TableDef t("tssoc206",
        {{"orno", T}, {"asln", I}, {"acln", I}, {"emno", T}, {"dltm", M}, {"actm", M}, {"rjtm", M}, {"pstm", M},
            {"pftm", M}, {"astm", M}, {"aftm", M}, {"jctm", M}, {"ltct", M}},
        {"orno", "asln"});
    return t;
}

const TableDef &activities()
{
    static const TableDef t("tssoc210",
        {{"orno", T}, {"acln", I}, {"crac", T}, {"dsca", T}, {"cstp", T}, {"cagr", T}, {"ccfg", T}, {"crob", T},
            {"oseq", I}, {"ccll", T}, {"crtc", T}, {"prpr", I}, {"cupr", I}, {"obpr", I}, {"cprl", T}, {"cstn", T},
            {"asta", I}, {"skla", T}, {"sklb", T}, {"sklc", T}, {"acdu", R}, {"appo", F}, {"pstm", M}, {"pftm", M},
            {"estm", M}, {"lftm", M}, {"astm", M}, {"aftm", M}},
        {"orno", "acln"});
    return t;
}

const TableDef &plannedActivities()
{
    static const TableDef t("tsspc200",
        {{"ccfg", T}, {"crac", T}, {"aseq", I}, {"dsca", T}, {"cagr", T}, {"cstp", T}, {"cwoc", T}, {"crob", T},
            {"oseq", I}, {"esct", M}, {"psct", M}, {"pfct", M}, {"lfct", M}, {"adur", R}, {"trtm", R}, {"skla", T},
            {"sklb", T}, {"sklc", T}, {"appo", F}, {"stat", I}, {"orno", T}, {"acln", I}},
        {"ccfg", "crac", "aseq"});
    return t;
}

const TableDef &serviceParameters()
{
    // comp company, fdow first day of the week (1 Sunday .. 7 Saturday), wset the second
    // week setting (first week of the year rule), plnm planning method (10 orders, 5
    // activities), untd duration unit, lrtu labour-rate time unit, mxit maximum
    // interruption in hours.
    static const TableDef t("erpparameters",
        {{"comp", I}, {"fdow", I}, {"wset", I}, {"plnm", I}, {"untd", T}, {"lrtu", T}, {"mxit", R}}, {"comp"});
    return t;
}

const std::vector<const TableDef *> &business()
{
    static const std::vector<const TableDef *> all = {&generalParameters(), &responseTimes(), &priorityTimeScales(),
        &serviceTypes(), &serviceCenters(), &serviceAreas(), &skills(), &skillsByEngineer(), &engineers(),
        &addresses(), &availabilityTypes(), &calendarLines(), &configurations(), &objects(), &orders(),
        &orderEngineers(), &assignments(), &activities(), &plannedActivities()};
    return all;
}

const TableDef *byCode(const QString &code)
{
    for (const TableDef *t : business())
        if (t->code() == code)
            return t;
    return code == serviceParameters().code() ? &serviceParameters() : nullptr;
}

} // namespace table
} // namespace erp

/*
 * Holds the fixed catalogue that ties the ProgIDs and getter names of the ERP's components to
 * tables and columns of the store. build fills the list, with make forming the two ProgIDs of an
 * entry, and all() runs it once and keeps the result. A caller finds an entity by ProgID, then
 * asks it for a column index by getter name or for a list member by name. The calendar line and
 * changed-calendar definitions stand outside that list and are reached only through their own
 * functions. Names are compared exactly, so the uneven capitals in the entries are part of the
 * interface.
 */
#include "erp/entities.h"

namespace erp {

// Only the address of the table is kept, so the TableDef passed in must outlive this definition
// and its copies.
EntityDef::EntityDef(QString managerProgId, QString businessProgId, const TableDef &table,
                     std::vector<GetterDef> getters, std::vector<ListMemberDef> listMembers)
    : managerProgId(std::move(managerProgId))
    , businessProgId(std::move(businessProgId))
    , table(&table)
    , listMembers(std::move(listMembers))
{
    // Column names become table indexes once, here, so columnIndexOf later needs just a hash
    // lookup. Inside this body, table is the reference parameter, not the pointer member of the
    // same name. If a getter were listed twice, the later column would win, because insert
    // replaces the value of an existing key.
    for (const GetterDef &g : getters)
        m_columnByGetter.insert(g.getter, table.require(g.column));
}

// Returns a pointer into this definition's own vector, which stays valid only while the definition
// lives and listMembers is not changed.
const ListMemberDef *EntityDef::listMember(const QString &name) const
{
    // The whole name must match, capitals included: on ServiceOrders "listServiceOrders" is found
    // but "List" is not.
    for (const ListMemberDef &m : listMembers)
        if (m.name == name)
            return &m;
    // An entity without such a member gives null, so the caller has to test the result before
    // using it.
    return nullptr;
}

namespace entity {
namespace {

// The usual ProgIDs: "Word.WordManager" and "Word.Word".
EntityDef make(const QString &word, const TableDef &table, std::vector<GetterDef> getters,
               std::vector<ListMemberDef> members, const QString &prefix = {})
{
    // The prefix goes in front of the library part only and is not repeated after the dot. The
    // word Skills without a prefix gives "Skills.SkillsManager" and "Skills.Skills"; with a prefix
    // P the business object would be "PSkills.Skills".
    const QString library = prefix + word;
    return EntityDef{library + u'.' + word + QStringLiteral("Manager"), library + u'.' + word, table,
                     std::move(getters), std::move(members)};
}

// Column names belong to the table of their own entry, so the same code can mean different things:
// "ract" is the availability type under ServiceTypes but the dispatch time under ServiceOrders.
// When adding an entry, take the codes from its table and not from a neighbouring entry.
std::vector<EntityDef> build()
{
    // The vector may move its elements while it grows, which does no harm because pointers to them
    // are handed out only after all() has stored the finished list.
    std::vector<EntityDef> e;
    // This entity has no list members, so listMember returns null for whatever name is asked.
    e.push_back(
        make(QStringLiteral("GeneralServiceParameters"), table::generalParameters(),
             {{"getSkillI", "skla"}, {"getSkillII", "sklb"}, {"getSkillIII", "sklc"}, {"getTimeDurationUnit", "untd"}},
             {}, QStringLiteral("Kv7qGENtsmdm")));
    // The three period getters read separate columns: reaction in rctt, start of the solution in
    // enst and its finish in sltn.
    e.push_back(make(QStringLiteral("ResponseTimes"), table::responseTimes(),
                     {{"getResponseTime", "crtc"},
                      {"getResponseTimeDescription", "dsca"},
                      {"getCalendar", "ccal"},
                      {"getReactionPeriod", "rctt"},
                      {"getSolutionStartPeriod", "enst"},
                      {"getSolutionFinishPeriod", "sltn"}},
                     {{"List", {"crtc"}}}));
    // The solution time is both a value the records answer and the column that List ranges over.
    // The getter is spelled "getdescription" with a small d; a lookup of "getDescription" gives
    // -1.
    e.push_back(make(QStringLiteral("PriorityTimeScale"), table::priorityTimeScales(),
                     {{"getSolutionTimeInMinutes", "sltt"}, {"getdescription", "dsca"}}, {{"List", {"sltt"}}}));
    // The descriptions here use the long getter name "getServiceTypeDescription", while other
    // entities answer "getdescription" from their own dsca column, so the two names are not
    // interchangeable.
    e.push_back(make(QStringLiteral("ServiceTypes"), table::serviceTypes(),
                     {{"getServiceType", "cstp"},
                      {"getServiceTypeDescription", "dsca"},
                      {"getServiceProcedure", "prod"},
                      {"getavailabilityType", "ract"},
                      {"getGenDefaultAssignment", "dahe"}},
                     {{"List", {"cstp"}}}));
    // A center's own code is in cwoc and that of its main center in cmwc; List ranges over the
    // former.
    e.push_back(make(QStringLiteral("ServiceCenters"), table::serviceCenters(),
                     {{"getServiceCentersCode", "cwoc"},
                      {"getdescription", "dsca"},
                      {"getCalendarCode", "ccal"},
                      {"getServiceCenterType", "wctp"},
                      {"getMainServiceCenter", "cmwc"},
                      {"getWarehouse", "cwar"},
                      {"getLaborRate", "clrt"},
                      {"getFieldOfSupport", "srtp"},
                      {"getSalesRepresentative", "srep"}},
                     {{"List", {"cwoc"}}}));
    // An area refers to its main area through cmsa and to its service center through cwoc, but
    // List can narrow only by the area code csar.
    e.push_back(make(QStringLiteral("ServiceAreas"), table::serviceAreas(),
                     {{"getServiceArea", "csar"},
                      {"getServiceAreaDescription", "dsca"},
                      {"getServiceAreaType", "artp"},
                      {"getMainServiceArea", "cmsa"},
                      {"getServiceCenter", "cwoc"},
                      {"getWarehouse", "cwar"},
                      {"getAverageTravelingTime", "trti"},
                      {"getAverageTravelingDistance", "dist"},
                      {"getCallOutCharge", "ccha"},
                      {"getCurrency", "CCur"},
                      {"getLaborRate", "clrt"}},
                     {{"List", {"csar"}}}));
    e.push_back(make(QStringLiteral("Skills"), table::skills(),
                     {{"getSkill", "skll"}, {"getdescription", "dsca"}, {"getLaborRate", "clrt"}},
                     {{"List", {"skll"}}}));
    // The order of range columns is significant: the first pair of bounds applies to the employee,
    // the second to the skill and the third to the object group. Reordering them would apply a
    // caller's bounds to the wrong column.
    e.push_back(make(
        QStringLiteral("SkillsByEmployee"), table::skillsByEngineer(),
        {{"getServiceEmployee", "emno"}, {"getSkill", "skll"}, {"getObjectGroup", "cogr"}, {"getSkillFactor", "afct"}},
        {{"List", {"emno", "skll", "cogr"}}}));
    // List has three ranges, of which only the first, on the employee number, names a column. The
    // two blank entries keep the number of ranges at three, so they should not be dropped as
    // empty.
    e.push_back(make(QStringLiteral("ServiceEmployees"), table::engineers(),
                     {{"getServiceEmployee", "emno"},
                      {"getServiceEmployeeName", "dsca"},
                      {"getServiceCenter", "cwoc"},
                      {"getCalendarCode", "ccal"},
                      {"getAddressCode", "cadr"},
                      {"getForeman", "frmn"},
                      {"getServiceArea", "csar"},
                      {"getServiceCar", "ccar"},
                      {"getLoginCode", "ouser"},
                      {"getMaximumOvertimePerDay", "mpod"}},
                     {{"List", {"emno", "", ""}}}));
    // The codes are easy to mix up: nama is the name, namc the address and name the city. List has
    // a second range that names no column, as for ServiceEmployees.
    e.push_back(make(QStringLiteral("Addresses"), table::addresses(),
                     {{"getAddressCode", "cadr"},
                      {"getName", "nama"},
                      {"getAddress", "namc"},
                      {"getHouseNumber", "hono"},
                      {"getCity", "name"},
                      {"getZIPCodePostalCode", "pstc"}},
                     {{"List", {"cadr", ""}}}));
    // The only range of ListAllAvailable is the type code ract. The avlb column behind
    // "getavailable" is not among its range columns, so this entry alone does not express a filter
    // on availability.
    e.push_back(make(QStringLiteral("AvailabilityType"), table::availabilityTypes(),
                     {{"getavailabilityType", "ract"},
                      {"getdescription", "dsca"},
                      {"getplanTimeUnit", "ptmu"},
                      {"getnoOfHoursPerDay", "hrsd"},
                      {"getavailable", "avlb"}},
                     {{"ListAllAvailable", {"ract"}}}));
    // List takes four ranges in this order: configuration, service center, service area and
    // address. The responsible engineer and the two preferred ones come from separate columns,
    // tecr, teca and tecb.
    e.push_back(make(QStringLiteral("Configurations"), table::configurations(),
                     {{"getConfiguration", "ccfg"},
                      {"getdescription", "dsca"},
                      {"getSoldToBusinessPartner", "ofbp"},
                      {"getServiceCenter", "cwoc"},
                      {"getServiceArea", "csar"},
                      {"getResponsibleEngineer", "tecr"},
                      {"getPreferredEngineer1", "teca"},
                      {"getPreferredEngineer2", "tecb"},
                      {"getUsageClass", "cusc"},
                      {"getDistanceZone", "czon"},
                      {"getTravelDistance", "dist"},
                      {"getTravelingTime", "trti"},
                      {"getCalendar", "ccal"},
                      {"getLocationAddress", "cadr"}},
                     {{"List", {"ccfg", "cwoc", "csar", "cadr"}}}));
    // An object is ranged over by configuration, object code and sequence number together.
    // "getLocationAddress" reads cdel here, whereas Configurations has it in cadr and
    // ServiceOrders in lcad.
    e.push_back(make(QStringLiteral("ServiceObjects"), table::objects(),
                     {{"getConfiguration", "ccfg"},
                      {"getServiceObject", "crob"},
                      {"getObjectNumber", "oseq"},
                      {"getdescription", "dsca"},
                      {"getObjectGroup", "cogr"},
                      {"getPreferredServiceEngineer", "emno"},
                      {"getUsageClass", "cusc"},
                      {"getManufacturedBy", "manu"},
                      {"getCalendar", "ccal"},
                      {"getLocationAddress", "cdel"}},
                     {{"List", {"ccfg", "crob", "oseq"}}}));
    // Two list members share this entity: both range over the order number first, and the one with
    // status adds osta as its second range. Their names begin alike, but the lookup compares whole
    // names, so their order in the list does not matter.
    e.push_back(make(QStringLiteral("ServiceOrders"), table::orders(),
                     {{"getServiceOrder", "orno"},
                      {"getConfiguration", "ccfg"},
                      {"getSoldToBusinessPartner", "ofbp"},
                      {"getSoldToBusinessPartnerName", "stna"},
                      {"getLocationAddress", "lcad"},
                      {"getProject", "cprj"},
                      {"getOrderDate", "ordt"},
                      {"getOrderStatus", "osta"},
                      {"getServiceCenter", "cwoc"},
                      {"getServiceArea", "csar"},
                      {"getServiceEngineer", "emno"},
                      {"getBlocked", "blyn"},
                      {"getInterrupted", "ityn"},
                      {"getInterruptionReason", "crit"},
                      {"getOrderDuration", "ordu"},
                      {"getTravelDuration", "tvdu"},
                      {"getPlannedStartTime", "pstm"},
                      {"getPlannedFinishTime", "pftm"},
                      {"getPlannedEarliestStartTime", "estm"},
                      {"getPlannedLatestFinishTime", "lftm"},
                      {"getOvertime", "otim"},
                      {"getAppointment", "appo"},
                      {"getRescheduleWithDetailSRP", "rsrp"},
                      {"getActualTravelStartTime", "tstm"},
                      {"getExecutionStartTime", "astm"},
                      {"getExecutionFinishTime", "aftm"},
                      {"getServiceContract", "csco"},
                      {"getServiceOrderQuotation", "csqu"},
                      {"getShipToBusinessPartner", "stbp"},
                      {"getEmergencyOrder", "emer"},
                      {"getPageFrequency", "minu"},
                      {"getDispatchTime", "ract"}},
                     {{"listServiceOrdersWithStatus", {"orno", "osta"}}, {"listServiceOrders", {"orno"}}}));
    // The line of the engineer entry (line) and the activity it refers to (acln) are different
    // numbers; List ranges over the order and the former.
    e.push_back(make(QStringLiteral("ServiceOrderEngineers"), table::orderEngineers(),
                     {{"getServiceOrder", "orno"},
                      {"getLineNumber", "line"},
                      {"getServiceEngineer", "emno"},
                      {"getActivity", "acln"}},
                     {{"List", {"orno", "line"}}}));
    // The assignment line asln identifies the row within the order for List, while acln only
    // points to an activity. This entry passes a library prefix, so its ProgIDs do not begin with
    // the entity word.
    e.push_back(make(QStringLiteral("ServiceExecutionAssignments"), table::assignments(),
                     {{"getServiceOrder", "orno"},
                      {"getAssignmentLine", "asln"},
                      {"getActivity", "acln"},
                      {"getServiceEngineer", "emno"},
                      {"getDownloadedTime", "dltm"},
                      {"getAcceptedTime", "actm"},
                      {"getRejectionTime", "rjtm"},
                      {"getPlannedStartTime", "pstm"},
                      {"getPlannedFinishTime", "pftm"},
                      {"getExecutionStartTime", "astm"},
                      {"getExecutionFinishTime", "aftm"},
                      {"getJobSheetCompletionTime", "jctm"},
                      {"getLastChangedTime", "ltct"}},
                     {{"List", {"orno", "asln"}}}, QStringLiteral("Kv7qVTXtssoc")));
    // "GetObject" starts with a capital G, unlike the other getters of this entry, and is found
    // only in that spelling. The list member takes order, activity line and status, in that order.
    e.push_back(make(QStringLiteral("ServiceOrderActivities"), table::activities(),
                     {{"getServiceOrder", "orno"},
                      {"getActivityLineNumber", "acln"},
                      {"getReferenceActivity", "crac"},
                      {"getdescription", "dsca"},
                      {"getServiceType", "cstp"},
                      {"getActivityGroup", "cagr"},
                      {"getConfiguration", "ccfg"},
                      {"GetObject", "crob"},
                      {"getObjectNumber", "oseq"},
                      {"getCall", "ccll"},
                      {"getResponseTime", "crtc"},
                      {"getProblemPriority", "prpr"},
                      {"getCustomerPriority", "cupr"},
                      {"getObjectPriority", "obpr"},
                      {"getProblem", "cprl"},
                      {"getSolution", "cstn"},
                      {"getActivityStatus", "asta"},
                      {"getSkill1", "skla"},
                      {"getSkill2", "sklb"},
                      {"getSkill3", "sklc"},
                      {"getActivityDuration", "acdu"},
                      {"getAppointment", "appo"},
                      {"getPlannedStartTime", "pstm"},
                      {"getPlannedFinishTime", "pftm"},
                      {"getPlannedEarliestStartTime", "estm"},
                      {"getPlannedLatestFinishTime", "lftm"},
                      {"getExecutionStartTime", "astm"},
                      {"getExecutionFinishTime", "aftm"}},
                     {{"ListserviceOrderactivities", {"orno", "acln", "asta"}}}));
    // Several getters carry the same names as in ServiceOrderActivities but read other columns:
    // the planned start is psct instead of pstm, the duration adur instead of acdu and the status
    // stat instead of asta. The activity number aseq belongs to the plan, while acln is the line
    // on the service order.
    e.push_back(make(QStringLiteral("PlannedActivities"), table::plannedActivities(),
                     {{"getConfiguration", "ccfg"},    {"getActivity", "crac"},
                      {"getActivityNumber", "aseq"},   {"getdescription", "dsca"},
                      {"getActivityGroup", "cagr"},    {"getServiceType", "cstp"},
                      {"getServiceCenter", "cwoc"},    {"GetObject", "crob"},
                      {"getObjectNumber", "oseq"},     {"getEarliestStartTime", "esct"},
                      {"getPlannedStartTime", "psct"}, {"getPlannedFinishTime", "pfct"},
                      {"getLatestFinishTime", "lfct"}, {"getActivityDuration", "adur"},
                      {"getTravelingTime", "trtm"},    {"getSkill1", "skla"},
                      {"getSkill2", "sklb"},           {"getSkill3", "sklc"},
                      {"getAppointment", "appo"},      {"getActivityStatus", "stat"},
                      {"getServiceOrder", "orno"},     {"getActivityLineNumber", "acln"}},
                     {{"List", {"ccfg", "crac", "aseq"}}}));
    return e;
}

} // namespace

// The list is built on the first call, which C++ makes safe across threads, and is const
// afterwards. Pointers and references into it therefore stay valid until static objects are
// destroyed at program exit.
const std::vector<EntityDef> &all()
{
    static const std::vector<EntityDef> entities = build();
    return entities;
}

// Expects the manager form of the ProgID; "Skills.SkillsManager" is found, whereas "Skills.Skills"
// gives null here.
const EntityDef *byManagerProgId(const QString &progId)
{
    for (const EntityDef &e : all())
        if (e.managerProgId == progId)
            return &e;
    return nullptr;
}

// The counterpart for business objects: "Skills.Skills" is found and an unknown or manager ProgID
// gives null.
const EntityDef *byBusinessProgId(const QString &progId)
{
    for (const EntityDef &e : all())
        if (e.businessProgId == progId)
            return &e;
    return nullptr;
}

// Both ProgIDs are blank and the definition is not part of all(), so the ProgID searches do not
// return it. Start and end are each offered as a date, a time and a separate UTC column.
const EntityDef &calendarLine()
{
    static const EntityDef e{{},
                             {},
                             table::calendarLines(),
                             {{"getCalendar", "ccal"},
                              {"getavailabilityType", "ract"},
                              {"getStartDate", "stdt"},
                              {"getStartTime", "sttm"},
                              {"getEndDate", "endt"},
                              {"getEndTime", "entm"},
                              {"getCumulativeTime", "cutm"},
                              {"getCumulativeCapacity", "ccap"},
                              {"getStartutcdate", "ustm"},
                              {"getEndutcdate", "uftm"}},
                             {}};
    return e;
}

// Uses the same table as calendarLine but answers just "getCalendarCode"; the line's own name for
// that column, "getCalendar", gives -1 here.
const EntityDef &changedCalendar()
{
    static const EntityDef e{{}, {}, table::calendarLines(), {{"getCalendarCode", "ccal"}}, {}};
    return e;
}

} // namespace entity
} // namespace erp

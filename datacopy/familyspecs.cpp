// The mirror tables copied row by row: each one's ERP components, list call, key,
// columns with their getters and conversions, audit criteria and error texts.

#include "datacopy/tablefamily.h"

namespace datacopy {

namespace {

constexpr Conversion R = Conversion::AsReturned;
constexpr Conversion F = Conversion::Flag;
constexpr Conversion N = Conversion::Rounded;
constexpr Conversion D = Conversion::Date;
constexpr Conversion B = Conversion::BlankOnOracle;

QString Failed(const QString &what, const QString &from = QStringLiteral("Ostrel ERP"))
{
    return QStringLiteral(" Copy of ") + what + QStringLiteral(" from ") + from + QStringLiteral(" to Local DB failed");
}

ErrorTexts Texts(const char *source, const QString &description)
{
    return {QLatin1String(source), description};
}

FamilySpec Family(const QString &code, const QString &library, const QString &word)
{
    FamilySpec spec;
    spec.code = code;
    spec.managerProgId = library + u'.' + word + QStringLiteral("Manager");
    spec.businessProgId = library + u'.' + word;
    return spec;
}

FamilySpec Family(const QString &code, const QString &word)
{
    return Family(code, word, word);
}

AuditRange Range(const char *field, const QVariant &from, const QVariant &to)
{
    return {QLatin1String(field), from, to};
}

std::vector<FamilySpec> Build()
{
    const QString none;
    std::vector<FamilySpec> all;

    FamilySpec s = Family("tsmdm000", "Kv7qGENtsmdmGeneralServiceParameters", "GeneralServiceParameters");
    s.show = true;
    s.fields = {
        {"skla", "getSkillI"}, {"sklb", "getSkillII"}, {"sklc", "getSkillIII"}, {"untd", "getTimeDurationUnit"}};
    s.auditParameters = {Range("skla", "0", "99")};
    s.outputFields = {"skla", "sklb", "sklc", "undt"};
    s.fullErrors = s.changedErrors = Texts("Copy General Service Parameters", Failed("General Service Parameters"));
    all.push_back(s);

    s = Family("tsclm020", "ResponseTimes");
    s.listBounds = {none, HighKey(3)};
    s.fields = {{"crtc", "getResponseTime"},
                {"dsca", "getResponseTimeDescription"},
                {"ccal", "getCalendar"},
                {"rctt", "getReactionPeriod", N},
                {"enst", "getSolutionStartPeriod", N},
                {"sltn", "getSolutionFinishPeriod", N}};
    s.auditParameters = {Range("crtc", none, HighKey(3))};
    s.outputFields = {"crtc", "desc", "ccal", "rctt", "enst", "sltn"};
    s.fullErrors = Texts("Copy Response Times", Failed("Response Times"));
    s.changedErrors = Texts("Copy Service Response Times - Only Changed", Failed("Service Response Times"));
    all.push_back(s);

    s = Family("tsclm024", "PriorityTimeScale");
    s.listBounds = {0.0, 99999.9999};
    s.fields = {{"sltt", "getSolutionTimeInMinutes", N}, {"dsca", "getdescription"}};
    s.auditParameters = {Range("sltt", "000.00", "999.99")};
    s.outputFields = {"sltt", "desc"};
    s.fullErrors = Texts("Copy Priority Time Scales", Failed("Priority Time Scales"));
    s.changedErrors = Texts("Copy Service Priority Time Scales - Only Changed", Failed("Service Priority Time Scales"));
    all.push_back(s);

    s = Family("tsmdm030", "ServiceTypes");
    s.listBounds = {none, HighKey(3)};
    s.fields = {{"cstp", "getServiceType"},
                {"dsca", "getServiceTypeDescription"},
                {"prod", "getServiceProcedure"},
                {"ract", "getavailabilityType"},
                {"dahe", "getGenDefaultAssignment", F}};
    s.auditParameters = {Range("cstp", none, HighKey(3))};
    s.outputFields = {"desc", "proc", "ract", "dahe"};
    s.fullErrors = Texts("Copy Service Types", Failed("Service Types"));
    s.changedErrors = Texts("Copy Service Types - Only Changed", Failed("Service Types"));
    all.push_back(s);

    s = Family("tsmdm100", "ServiceCenters");
    s.listBounds = {none, HighKey(6)};
    s.fields = {
        {"cwoc", "getServiceCentersCode"}, {"dsca", "getdescription", R, true}, {"ccal", "getCalendarCode", R, true},
        {"wctp", "getServiceCenterType"},  {"cmwc", "getMainServiceCenter"},    {"cwar", "getWarehouse"},
        {"clrt", "getLaborRate"},          {"srtp", "getFieldOfSupport"},       {"srep", "getSalesRepresentative"}};
    s.auditParameters = {Range("cwoc", none, HighKey(6))};
    s.outputFields = {"cwoc", "wctp", "cmwc", "cwar", "clrt", "srtp", "srep"};
    s.reReadMember = "List";
    s.fullErrors = Texts("Copy Service Centers", Failed("Service Centers"));
    s.changedErrors = Texts("Copy Service Centers- Only Changed", Failed("Service Centers"));
    all.push_back(s);

    s = Family("tsmdm105", "ServiceAreas");
    s.listBounds = {none, HighKey(3)};
    s.fields = {{"csar", "getServiceArea"},
                {"dsca", "getServiceAreaDescription"},
                {"artp", "getServiceAreaType"},
                {"cmsa", "getMainServiceArea"},
                {"cwoc", "getServiceCenter"},
                {"cwar", "getWarehouse"},
                {"trti", "getAverageTravelingTime"},
                {"dist", "getAverageTravelingDistance"},
                {"ccha", "getCallOutCharge"},
                {"CCur", "getCurrency"},
                {"clrt", "getLaborRate"}};
    s.auditParameters = {Range("csar", none, HighKey(3))};
    s.outputFields = {"csar", "desc", "artp", "cmsa", "cwoc", "cwar", "trti", "dist", "ccha", "ccur", "clrt"};
    s.fullErrors = s.changedErrors = Texts("Copy Service Areas", Failed("Service Areas"));
    all.push_back(s);

    s = Family("tsmdm130", "Skills");
    s.listBounds = {none, HighKey(4)};
    s.fields = {{"skll", "getSkill"}, {"dsca", "getdescription"}, {"clrt", "getLaborRate"}};
    s.auditParameters = {Range("skll", none, HighKey(4))};
    s.outputFields = {"skll", "desc", "clrt"};
    s.fullErrors = s.changedErrors = Texts("Copy Service Skills", Failed("Service Skills"));
    all.push_back(s);

    s = Family("tsmdm135", "SkillsByEmployee");
    s.listBounds = {none, HighKey(6), none, HighKey(4), none, HighKey(6)};
    s.fields = {{"emno", "getServiceEmployee"},
                {"skll", "getSkill"},
                {"cogr", "getObjectGroup", B},
                {"afct", "getSkillFactor"}};
    s.keyColumns = 3;
    s.auditParameters = {Range("emno", none, HighKey(6)), Range("skll", none, HighKey(4)),
                         Range("cogr", none, HighKey(6))};
    s.outputFields = {"emno", "skll", "cogr", "afct"};
    s.fullErrors = Texts("Copy Service Skills by Employee", Failed("Service Skills by Employee"));
    s.changedErrors = Texts("Copy Service Skills by Employee", Failed("Service Skilsl by Employee"));
    all.push_back(s);

    s = Family("tsmdm140", "ServiceEmployees");
    s.listBounds = {none, HighKey(6), none, HighKey(3), none, HighKey(6)};
    s.fields = {{"emno", "getServiceEmployee"},
                {"dsca", "getServiceEmployeeName", R, true},
                {"cwoc", "getServiceCenter", R, true},
                {"ccal", "getCalendarCode", B, true},
                {"cadr", "getAddressCode", R, true},
                {"frmn", "getForeman"},
                {"csar", "getServiceArea"},
                {"ccar", "getServiceCar"},
                {"ouser", "getLoginCode"},
                {"mpod", "getMaximumOvertimePerDay"}};
    s.auditParameters = {Range("emno", none, HighKey(6))};
    s.outputFields = {"emno", "frmn", "csar", "ccar", "user", "mopd"};
    s.reReadMember = "List";
    s.reReadExtraBounds = {none, HighKey(3), none, HighKey(6)};
    s.fullErrors = s.changedErrors = Texts("Copy Service Employees", Failed("Service Employees"));
    all.push_back(s);

    s = Family("tccom130", "Addresses");
    s.listBounds = {none, HighKey(9), 0.0, 99999.999};
    s.fields = {{"cadr", "getAddressCode"}, {"nama", "getName"}, {"namc", "getAddress"},
                {"hono", "getHouseNumber"}, {"name", "getCity"}, {"pstc", "getZIPCodePostalCode"}};
    s.auditParameters = {Range("cadr", none, HighKey(9))};
    s.outputFields = {"cadr", "nama", "namc", "hono", "name", "pstc"};
    s.fullErrors = Texts("Copy Addresses", Failed("Addresses"));
    s.changedErrors = Texts("Copy Addresses - Only Changed", Failed("Addresses"));
    all.push_back(s);

    s = Family("tcccp001", "AvailabilityType");
    s.listMember = "ListAllAvailable";
    s.listBounds = {none, HighKey(6)};
    s.fields = {{"ract", "getavailabilityType", B},
                {"dsca", "getdescription"},
                {"ptmu", "getplanTimeUnit"},
                {"hrsd", "getnoOfHoursPerDay"},
                {"avlb", "getavailable"}};
    s.auditParameters = {Range("ract", none, HighKey(6))};
    s.outputFields = {"ract", "dsca", "avlb", "ptmu", "hrsd"};
    s.fullErrors = Texts("Copy Availability Types", Failed("Availability Types"));
    s.changedErrors = Texts("Copy Availability Type", Failed("Availability Type"));
    all.push_back(s);

    s = Family("tscfg220", "Configurations");
    s.listBounds = {none, HighKey(8), none, HighKey(6), none, HighKey(3), none, HighKey(9)};
    s.fields = {
        {"ccfg", "getConfiguration"},      {"dsca", "getdescription"},        {"ofbp", "getSoldToBusinessPartner"},
        {"cwoc", "getServiceCenter"},      {"csar", "getServiceArea"},        {"tecr", "getResponsibleEngineer"},
        {"teca", "getPreferredEngineer1"}, {"tecb", "getPreferredEngineer2"}, {"cusc", "getUsageClass"},
        {"czon", "getDistanceZone"},       {"dist", "getTravelDistance"},     {"trti", "getTravelingTime"},
        {"ccal", "getCalendar"},           {"cadr", "getLocationAddress"}};
    s.auditParameters = {Range("ccfg", none, HighKey(8))};
    s.outputFields = {"desc", "ofbp", "cwoc", "csar", "teca", "tecb", "cusc", "czon", "dist", "trti", "ccal", "cadr"};
    s.fullErrors = Texts("Copy Service Configurations", Failed("Service Configurations"));
    s.changedErrors = Texts("Copy Service Configurations - Only Change", Failed("Service Configurations"));
    all.push_back(s);

    s = Family("tscfg200", "ServiceObjects");
    s.listBounds = {none, HighKey(8), none, HighKey(50), qint16(0), qint16(9999)};
    s.fields = {{"ccfg", "getConfiguration"},  {"crob", "getServiceObject"},  {"oseq", "getObjectNumber"},
                {"dsca", "getdescription"},    {"cogr", "getObjectGroup"},    {"emno", "getPreferredServiceEngineer"},
                {"cusc", "getUsageClass"},     {"manu", "getManufacturedBy"}, {"ccal", "getCalendar"},
                {"cdel", "getLocationAddress"}};
    s.keyColumns = 3;
    s.auditParameters = {Range("ccfg", none, HighKey(8)), Range("crob", none, HighKey(50)),
                         Range("oseq", "0000", "9999")};
    s.outputFields = {"desc", "cogr", "emno", "cusc", "manu", "ccal", "cdel"};
    s.fullErrors = Texts("Copy Service Objects", Failed("Service Objects"));
    s.changedErrors = Texts("Copy Service Objects - Only Change", Failed("Service Objects"));
    all.push_back(s);

    s = Family("tssoc200", "ServiceOrders");
    s.listMember = "listServiceOrdersWithStatus";
    s.listBounds = {none, HighKey(9)};
    s.fields = {{"orno", "getServiceOrder"},
                {"ccfg", "getConfiguration"},
                {"ofbp", "getSoldToBusinessPartner"},
                {"stna", "getSoldToBusinessPartnerName", R, true},
                {"lcad", "getLocationAddress"},
                {"cprj", "getProject"},
                {"ordt", "getOrderDate", D},
                {"osta", "getOrderStatus"},
                {"cwoc", "getServiceCenter"},
                {"csar", "getServiceArea"},
                {"emno", "getServiceEngineer"},
                {"blyn", "getBlocked", F},
                {"ityn", "getInterrupted", F},
                {"crit", "getInterruptionReason"},
                {"ordu", "getOrderDuration"},
                {"tvdu", "getTravelDuration"},
                {"pstm", "getPlannedStartTime", D},
                {"pftm", "getPlannedFinishTime", D},
                {"estm", "getPlannedEarliestStartTime", D},
                {"lftm", "getPlannedLatestFinishTime", D},
                {"otim", "getOvertime", F},
                {"appo", "getAppointment", F},
                {"rsrp", "getRescheduleWithDetailSRP", F},
                {"tstm", "getActualTravelStartTime", D},
                {"astm", "getExecutionStartTime", D},
                {"aftm", "getExecutionFinishTime", D},
                {"csco", "getServiceContract"},
                {"csqu", "getServiceOrderQuotation"},
                {"stbp", "getShipToBusinessPartner"},
                {"emer", "getEmergencyOrder", F},
                {"minu", "getPageFrequency"},
                {"ract", "getDispatchTime", D}};
    s.auditParameters = {Range("orno", none, HighKey(9))};
    s.outputFields = {"ofbp", "ccfg", "cprj", "ordt", "osta", "cwoc", "csar", "emno", "blyn", "emer",
                      "ityn", "crit", "ordu", "tvdu", "pstm", "pftm", "estm", "lftm", "otim", "appo",
                      "rsrp", "ract", "tstm", "astm", "aftm", "csco", "csqu", "stbp", "lcad"};
    s.statusGetter = "getOrderStatus";
    s.fullSyncAndChangeLog = true;
    s.reReadMember = "listServiceOrders";
    s.reReadOnPartnerChange = true;
    s.fullErrors = Texts("Copy Service Orders", Failed("Service Orders"));
    s.changedErrors = Texts("Copy Service Orders - Only Changed", Failed("Service Orders"));
    all.push_back(s);

    s = Family("tssoc205", "ServiceOrderEngineers");
    s.listBounds = {none, HighKey(9), qint16(0), qint16(9999)};
    s.fields = {{"orno", "getServiceOrder"},
                {"line", "getLineNumber"},
                {"emno", "getServiceEngineer"},
                {"acln", "getActivity"}};
    s.keyColumns = 2;
    s.auditParameters = {Range("orno", none, HighKey(9)), Range("line", "0000", "9999")};
    s.outputFields = {"emno", "acln"};
    s.fullErrors = Texts("Copy Service Order Engineers", Failed("Service Order Engineers"));
    s.changedErrors = Texts("Copy Service Order Engineers - Only Changed", Failed("Service Order Engineers"));
    all.push_back(s);

    s = Family("tssoc206", "Kv7qVTXtssocServiceExecutionAssignments", "ServiceExecutionAssignments");
    s.listBounds = {none, HighKey(9), qint16(0), qint16(9999)};
    s.fields = {{"orno", "getServiceOrder"},
                {"asln", "getAssignmentLine"},
                {"acln", "getActivity"},
                {"emno", "getServiceEngineer"},
                {"dltm", "getDownloadedTime", D},
                {"actm", "getAcceptedTime", D},
                {"rjtm", "getRejectionTime", D},
                {"pstm", "getPlannedStartTime", D},
                {"pftm", "getPlannedFinishTime", D},
                {"astm", "getExecutionStartTime", D},
                {"aftm", "getExecutionFinishTime", D},
                {"jctm", "getJobSheetCompletionTime", D},
                {"ltct", "getLastChangedTime", D}};
    s.keyColumns = 2;
    s.auditParameters = {Range("orno", none, HighKey(9)), Range("asln", "0000", "9999")};
    s.outputFields = {"acln", "emno", "dltm", "actm", "rjtm", "pstm", "pftm", "astm", "aftm", "jctm", "ltct"};
    s.fullSyncAndChangeLog = true;
    s.changeLogActivityColumn = "acln";
    s.changeLogActivityGetter = "getActivity";
    s.fullErrors = Texts("Copy Service Execution Assignments", Failed("Service Execution Assignments"));
    s.changedErrors =
        Texts("Copy Service Execution Assignments - Only Changed", Failed("Service Execution Assignments"));
    all.push_back(s);

    s = Family("tssoc210", "ServiceOrderActivities");
    s.listMember = "ListserviceOrderactivities";
    s.listBounds = {none, HighKey(9), qint16(0), qint16(9999)};
    s.fields = {{"orno", "getServiceOrder"},
                {"acln", "getActivityLineNumber"},
                {"crac", "getReferenceActivity"},
                {"dsca", "getdescription"},
                {"cstp", "getServiceType"},
                {"cagr", "getActivityGroup"},
                {"ccfg", "getConfiguration"},
                {"crob", "GetObject"},
                {"oseq", "getObjectNumber"},
                {"ccll", "getCall"},
                {"crtc", "getResponseTime"},
                {"prpr", "getProblemPriority"},
                {"cupr", "getCustomerPriority"},
                {"obpr", "getObjectPriority"},
                {"cprl", "getProblem"},
                {"cstn", "getSolution"},
                {"asta", "getActivityStatus"},
                {"skla", "getSkill1"},
                {"sklb", "getSkill2"},
                {"sklc", "getSkill3"},
                {"acdu", "getActivityDuration"},
                {"appo", "getAppointment", F},
                {"pstm", "getPlannedStartTime", D},
                {"pftm", "getPlannedFinishTime", D},
                {"estm", "getPlannedEarliestStartTime", D},
                {"lftm", "getPlannedLatestFinishTime", D},
                {"astm", "getExecutionStartTime", D},
                {"aftm", "getExecutionFinishTime", D}};
    s.keyColumns = 2;
    s.auditParameters = {Range("orno", none, HighKey(9)), Range("acln", "0000", "9999")};
    s.outputFields = {"acln", "asta", "desc", "crac", "cstp", "cagr", "ccfg", "crob", "oseq",
                      "ccll", "crtc", "prpr", "cupr", "obpr", "cprl", "cstn", "skla", "sklb",
                      "sklc", "acdu", "appo", "pstm", "pftm", "estm", "lftm", "astm", "aftm"};
    s.statusGetter = "getActivityStatus";
    s.fullSyncAndChangeLog = true;
    s.fullErrors = Texts("Copy Service Order Activities - Full Copy", Failed("Service Order Activities"));
    s.changedErrors = Texts("Copy Service Orders Activities- Only Changed", Failed("Service Orders Activities"));
    all.push_back(s);

    s = Family("tsspc200", "PlannedActivities");
    s.listBounds = {none, HighKey(8), none, HighKey(8), qint16(0), qint16(9999)};
    s.fields = {{"ccfg", "getConfiguration"},
                {"crac", "getActivity"},
                {"aseq", "getActivityNumber"},
                {"dsca", "getdescription"},
                {"cagr", "getActivityGroup"},
                {"cstp", "getServiceType"},
                {"cwoc", "getServiceCenter"},
                {"crob", "GetObject"},
                {"oseq", "getObjectNumber"},
                {"esct", "getEarliestStartTime", D},
                {"psct", "getPlannedStartTime", D},
                {"pfct", "getPlannedFinishTime", D},
                {"lfct", "getLatestFinishTime", D},
                {"adur", "getActivityDuration"},
                {"trtm", "getTravelingTime"},
                {"skla", "getSkill1"},
                {"sklb", "getSkill2"},
                {"sklc", "getSkill3"},
                {"appo", "getAppointment", F},
                {"stat", "getActivityStatus"},
                {"orno", "getServiceOrder"},
                {"acln", "getActivityLineNumber"}};
    s.keyColumns = 3;
    s.auditParameters = {Range("ccfg", none, HighKey(8)), Range("crac", none, HighKey(8)),
                         Range("aseq", "0000", "9999")};
    s.outputFields = {"ccfg", "crac", "aseq", "desc", "cagr", "cstp", "cwoc", "crob", "oseq", "esct", "psct",
                      "pfct", "lfct", "adur", "trtm", "skla", "sklb", "sklc", "orno", "acln", "stat", "appo"};
    s.fullErrors = Texts("Copy Service Planned Activities", Failed("Service Planned Activities"));
    s.changedErrors = Texts("Copy Service Planned Activities - Only Changed", Failed("Service Planned Activities"));
    all.push_back(s);

    return all;
}

} // namespace

const FamilySpec *FamilyOf(const QString &tableCode)
{
    static const std::vector<FamilySpec> all = Build();
    for (const FamilySpec &spec : all)
        if (spec.code == tableCode.toLower())
            return &spec;
    return nullptr;
}

} // namespace datacopy

// The reference-data loaders of CVuvidovurDb.

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/referencesql.h"
#include "vuvidovur/database/vuvidovurdb.h"

namespace vuvidovur::database {

using namespace records;

// Reads reference data into the caller's lists. Each loader pairs a statement from referencesql
// with a binding for its columns, and passes both to LoadRecords with a name for the call and the
// list; the result returned is that of LoadRecords. A statement and its binding have to be changed
// together, because the binding says which result columns are copied.
int CVuvidovurDb::LoadServiceTypes(CServiceTypeList &list)
{
    return LoadRecords<ServiceTypeRec>(QStringLiteral("LoadServiceTypes"), referencesql::ServiceTypes(),
                                       bindings::ServiceType(), list);
}

int CVuvidovurDb::LoadPriorityTimeScales(CPriorityTimeScaleList &list)
{
    return LoadRecords<PriorityTimeScaleRec>(QStringLiteral("LoadPriorityTimeScales"),
                                             referencesql::PriorityTimeScales(), bindings::PriorityTimeScale(), list);
}

int CVuvidovurDb::LoadResponseTimes(CResponseTimeList &list)
{
    return LoadRecords<ResponseTimeRec>(QStringLiteral("LoadResponseTimes"), referencesql::ResponseTimes(),
                                        bindings::ResponseTime(), list);
}

int CVuvidovurDb::LoadSkills(CSkillList &list)
{
    return LoadRecords<SkillRec>(QStringLiteral("LoadSkills"), referencesql::Skills(), bindings::Skill(), list);
}

// The statement needs the dialect because the two database types get different texts for the same
// result.
int CVuvidovurDb::LoadAvailabilityType(CCodeDescList &list)
{
    return LoadRecords<CodeDescRec>(QStringLiteral("LoadAvailability Type"), referencesql::AvailabilityTypes(m_dialect),
                                    bindings::AvailabilityType(), list);
}

// Centres and areas are filtered in the statement itself, so rows outside the user's selection are
// not fetched.
int CVuvidovurDb::LoadConfigurations(const UserSettingsRec &settings, CConfigurationList &list)
{
    return LoadRecords<ConfigurationRec>(QStringLiteral("LoadConfigurations"), referencesql::Configurations(settings),
                                         bindings::Configuration(), list);
}

// The user settings are ignored here: the objects are narrowed by the configuration alone. Of that
// record just ccfg is read, so its other members need not be filled.
int CVuvidovurDb::LoadObjects(const UserSettingsRec &, const ConfigurationRec &configuration, CObjectList &list)
{
    return LoadRecords<ObjectRec>(QStringLiteral("LoadObjects"), referencesql::Objects(m_dialect, configuration.ccfg),
                                  bindings::Object(), list);
}

int CVuvidovurDb::LoadServiceCenters(CServiceCenterList &list)
{
    return LoadRecords<ServiceCenterRec>(QStringLiteral("LoadServiceCenters"), referencesql::ServiceCenters(),
                                         bindings::ServiceCenter(), list);
}

int CVuvidovurDb::LoadServiceAreas(CServiceAreaList &list)
{
    return LoadRecords<ServiceAreaRec>(QStringLiteral("LoadServiceAreas"), referencesql::ServiceAreas(),
                                       bindings::ServiceArea(), list);
}

} // namespace vuvidovur::database

#pragma once

namespace vuvidovur::records {

// Names under which the loaders bind joined and computed columns for the record fills.
// Columns of a record's own table are bound under their database names (orno, ccfg,
// pstm, ...); the columns of a joined tccom130 row that fills an order go under their
// own names too (nama, namc, hono, name, pstc).
namespace joined {

// Descriptions and engineer names (tsmdm140.dsca) looked up for an order or activity.
inline constexpr char kConfigurationDescription[] = "cfg_dsca"; // tscfg220.dsca
inline constexpr char kObjectDescription[] = "obj_dsca"; // tscfg200.dsca
inline constexpr char kFirstPreferredEngineerName[] = "teca_name";
inline constexpr char kSecondPreferredEngineerName[] = "tecb_name";
inline constexpr char kResponsibleEngineerName[] = "tecr_name";
inline constexpr char kObjectEngineerName[] = "obje_name"; // engineer of the object (tscfg200.emno)

// Order columns joined to an activity row.
inline constexpr char kOrderBlocked[] = "ord_blyn";
inline constexpr char kOrderEmergency[] = "ord_emer";
inline constexpr char kOrderLocationAddress[] = "ord_lcad";
inline constexpr char kOrderSoldToName[] = "ord_stna";
inline constexpr char kOrderConfiguration[] = "ord_ccfg";

// Address codes joined to an activity row.
inline constexpr char kConfigurationAddressCode[] = "cfg_cadr"; // tscfg220.cadr
inline constexpr char kObjectAddressCode[] = "obj_cdel"; // tscfg200.cdel

// The three tccom130 rows of an activity: the prefix followed by nama, namc, hono, name
// or pstc ("obj_nama", "cfg_pstc", "ord_hono", ...).
inline constexpr char kObjectAddressPrefix[] = "obj_";
inline constexpr char kConfigurationAddressPrefix[] = "cfg_";
inline constexpr char kOrderAddressPrefix[] = "ord_";

// tssoc206 columns whose names clash with tssoc210's in the assigned-activity rows; the
// other assignment columns (asln, dltm, actm, rjtm, jctm, ltct) keep their names.
inline constexpr char kAssignmentEngineer[] = "asg_emno";
inline constexpr char kAssignmentPlannedStart[] = "asg_pstm";
inline constexpr char kAssignmentPlannedFinish[] = "asg_pftm";
inline constexpr char kAssignmentExecutionStart[] = "asg_astm";
inline constexpr char kAssignmentExecutionFinish[] = "asg_aftm";

// tsmdm100.ccal joined to an engineer row: the calendar of his service centre.
inline constexpr char kServiceCenterCalendar[] = "scen_ccal";

} // namespace joined

} // namespace vuvidovur::records

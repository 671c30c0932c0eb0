#pragma once

#include "platform/odbc/boundrow.h"

#include <memory>

namespace vuvidovur::database {

// The column sets the reading methods bind, one per kind of result row. Columns carry the
// names the record fills read; their ordinals locate them in the result as RowReader explains
// (0: by name, < 0: counted back from the last column, for the computed and joined columns
// that statements append after "table.*").
namespace bindings {

using BindingPtr = std::shared_ptr<const odbc::Binding>;

// Orders: all tssoc200 columns; the same with the tccom130 row and the five joined texts;
// the 29 named columns of the planned-order statements.
const BindingPtr &OrderPlain();
const BindingPtr &OrderJoined();
const BindingPtr &OrderNamedColumns();

// Activities: all tssoc210 columns; the one-query row; the by-objects row; the by-objects row
// followed by the assignment line.
const BindingPtr &ActivityPlain();
const BindingPtr &ActivityJoined();
const BindingPtr &ActivityByObjects();
const BindingPtr &ActivityAssigned();

// Engineers: all tsmdm140 columns, alone or followed by the service centre's calendar.
const BindingPtr &Engineer();
const BindingPtr &EngineerWithCentreCalendar();

// Planned activities (tsspc200.* and tssoc210.asta) and calendar lines.
const BindingPtr &PlannedActivity();
const BindingPtr &CalendarLine();

// Reference data, each table's columns by name.
const BindingPtr &ServiceType();
const BindingPtr &PriorityTimeScale();
const BindingPtr &ResponseTime();
const BindingPtr &Skill();
const BindingPtr &AvailabilityType();
const BindingPtr &Configuration();
const BindingPtr &Object();
const BindingPtr &ServiceCenter();
const BindingPtr &ServiceArea();

} // namespace bindings

} // namespace vuvidovur::database

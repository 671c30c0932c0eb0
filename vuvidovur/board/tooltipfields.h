#pragma once

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vuvidovur::board {

// The field tables of the bar tooltips: which record fields a tooltip can show, by index.
enum class ToolTipTable { Orders, ActivitiesByEngineer, ActivitiesByObjects, PlannedActivities };

ToolTipTable ToolTipTableFor(int viewType);
// The labels of a table's fields, in index order.
QStringList ToolTipLabels(ToolTipTable table);

// A view type's field list of the settings (`tobe`, `tobc`, `tabe`, `tabo`, `tpbc`, `tpbo`).
QString &ToolTipFieldList(records::UserSettingsRec &settings, int viewType);
const QString &ToolTipFieldList(const records::UserSettingsRec &settings, int viewType);

// The field indexes of a field list: two decimal digits each, in the order of the text; a
// last single character is an index of its own.
std::vector<int> ToolTipFieldIndexes(const QString &fieldList);
// The field list of the given indexes, each as two digits, in ascending order.
QString ToolTipFieldListText(std::vector<int> indexes);

// One tooltip line: the field's label, " : " and its value; an index the table does not have
// gives an empty line.
QString OrderToolTipText(int index, const records::ServiceOrderRec &order);
QString ActivityToolTipText(int index, const records::ActivityRec &activity, ToolTipTable table);
QString PlannedActivityToolTipText(int index, const records::PlannedActivityRec &plannedActivity);

} // namespace vuvidovur::board

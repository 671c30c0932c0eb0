#pragma once

#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/joinedcolumns.h"
#include "vuvidovur/records/memberfields.h"
#include "vuvidovur/records/serviceorder.h"

namespace vuvidovur::records {

// Fills the engineer names that the joined statements look up for an order or an activity
// (trimmed; a NULL name is empty) and chooses the preferred one of them.
template<typename Rec>
void FillEngineerNames(Rec &record, const odbc::BoundRow &row)
{
    FillMembers<Rec>(record, row,
                     {{joined::kFirstPreferredEngineerName, &Rec::firstPreferredEngineerName, TextRule::Trimmed},
                      {joined::kSecondPreferredEngineerName, &Rec::secondPreferredEngineerName, TextRule::Trimmed},
                      {joined::kResponsibleEngineerName, &Rec::responsibleEngineerName, TextRule::Trimmed},
                      {joined::kObjectEngineerName, &Rec::objectEngineerName, TextRule::Trimmed}});
    record.preferredEngineerName =
        ChoosePreferredEngineerName(record.objectEngineerName, record.firstPreferredEngineerName,
                                    record.secondPreferredEngineerName, record.responsibleEngineerName);
}

} // namespace vuvidovur::records

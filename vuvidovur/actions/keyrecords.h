#pragma once

// Records that carry nothing but their key, for the ERP calls that name an engineer or an
// order and read nothing else of the record.

#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/serviceorder.h"

#include <QString>

namespace vuvidovur::actions {

inline records::EmployeeRec Engineer(const QString &code)
{
    records::EmployeeRec engineer;
    engineer.emno = code.trimmed();
    return engineer;
}

inline records::ServiceOrderRec OrderOf(const QString &orno)
{
    records::ServiceOrderRec order;
    order.orno = orno;
    return order;
}

} // namespace vuvidovur::actions

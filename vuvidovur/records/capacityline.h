#pragma once

#include "vuvidovur/records/recordlist.h"

#include <QString>

#include <array>

namespace vuvidovur::records {

// One line of the capacity analyses: four texts and three numbers whose meaning the
// capacity dialogs decide.
struct CapacityLineRec
{
    std::array<QString, 4> texts;
    std::array<double, 3> numbers{};

    // The two-field ERP record read per engineer: the first field becomes the fourth text,
    // the second (a number) the first number. A blank text changes nothing.
    void Parse(const QString &text);
};

using CCapacityLineList = RecordList<CapacityLineRec>;

} // namespace vuvidovur::records

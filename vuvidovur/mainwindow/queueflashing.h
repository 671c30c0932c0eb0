#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/mainwindow/queuerowlooks.h"

#include <vector>

// Which rows of the unassigned queue flash: free or planned work about to become due, and
// interrupted work whose interruption has lasted too long.
namespace queueflashing {

// The spans of one marking pass.
struct FlashSpans
{
    // The ERP's maximum interruption in hours, counted as whole days plus whole hours.
    double maxInterruptionHours = 0;
    int assignmentMinutes = 0; // ftna
    int interruptionMinutes = 0; // fint
    core::OleDateTime now;
};

// What the flashing looks at of a queued order or activity.
struct FlashFacts
{
    qint32 status = 0;
    core::OleDateTime plannedStart;
    core::OleDateTime plannedFinish;
    bool interrupted = false;
};

// The flash image of a row: DueImage, InterruptedImage, or NoImage when it does not flash.
queuerowlooks::RowImage FlashImage(const FlashFacts &facts, const FlashSpans &spans);

// A row to flash and the image it flashes with.
struct FlashRow
{
    int row = 0;
    queuerowlooks::RowImage image = queuerowlooks::NoImage;
};
using CFlashRowList = std::vector<FlashRow>;

} // namespace queueflashing

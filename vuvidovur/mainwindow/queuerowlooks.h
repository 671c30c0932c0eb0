#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/serviceorder.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace vuvidovur::database {
class CVuvidovurDoc;
}

// How a row of the unassigned queue looks: the colour of its swatch (by status, priority time
// scale or service type, as the settings' colour procedure says), the text beside the swatch,
// and the small images of the yes/no and flash cells.
namespace queuerowlooks {

// The colour procedures of the settings (crla).
enum ColourProcedure { ByStatus = 0, ByPriority = 1, ByServiceType = 2 };

// Grey for the activities of other orders in the activities-by-order view.
constexpr int OtherOrderColour = 0x828282; // RGB 130, 130, 130
constexpr int White = 0xffffff;

// The colour of a row (a Windows colour value, red in the low byte) and the priority value
// that coloured it (-1 when the priority scale did not).
struct RowColour
{
    int colour = White;
    double priority = -1.0;
};

// Where the row stands: the frame's view type and, in the activities-by-order view, its order.
struct RowContext
{
    int viewType = 0;
    QString viewOrder;
};

// The colour of a queue row of an order or an activity; a record that is not in the
// document's unassigned lists (null) counts as status 0.
RowColour OrderRowColor(const vuvidovur::database::CVuvidovurDoc &document,
                        const vuvidovur::records::ServiceOrderRec *order);
RowColour ActivityRowColor(const vuvidovur::database::CVuvidovurDoc &document, const RowContext &context,
                           const QString &orno, const vuvidovur::records::ActivityRec *activity);
// The status colour of the settings for a status; white for any other.
int StatusColour(const vuvidovur::database::CVuvidovurDoc &document, qint32 status);
// The text beside the swatch: the priority value under the priority procedure ("NA" without
// one), a blank otherwise.
QString ColourText(int procedure, double priority);

QColor FromWindowsColour(int value);
// The row's colour swatch (32 x 16).
QIcon ColourSwatch(int windowsColour);

// The images of the yes/no and flash cells.
enum RowImage { NoImage = 0, YesImage = 1, DueImage = 2, InterruptedImage = 3 };
QIcon Image(RowImage image);
constexpr QSize ImageSize(32, 16);

} // namespace queuerowlooks

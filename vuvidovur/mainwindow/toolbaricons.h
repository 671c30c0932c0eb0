#pragma once

#include <QIcon>

// The pictures of the standard toolbar's buttons, drawn at the toolbar's 16 by 15 pixels: what a
// planner recognises (a disk for Save, scissors for Cut, an engineer for the engineer views, a
// gear for the configurations, a clock for Today, calendar leaves for the periods...). A null
// icon for a command without a picture of its own.
QIcon ToolbarIcon(int commandId);

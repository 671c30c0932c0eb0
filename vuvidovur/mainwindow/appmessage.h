#pragma once

#include <QMessageBox>
#include <QString>

// The planning board's message boxes: captioned with the application's title, modal for the
// whole application, with the icon of a severity.
namespace appmessage {

enum Severity { Error = 0, Warning = 1, Information = 2, Question = 3 };

// Prepares `box`: the text without trailing blanks, the caption, the buttons and the icon of
// the severity (none for a severity outside the four).
void Configure(QMessageBox &box, const QString &text, int severity, QMessageBox::StandardButtons buttons);

} // namespace appmessage

// Shows the message and returns the button pressed.
int ShowAppMessage(const QString &text, int severity, QMessageBox::StandardButtons buttons = QMessageBox::Ok);
int ShowAppMessageId(int stringId, int severity, QMessageBox::StandardButtons buttons = QMessageBox::Ok);
inline int ShowAppMessageIdEx(int stringId, int severity, QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return ShowAppMessageId(stringId, severity, buttons);
}

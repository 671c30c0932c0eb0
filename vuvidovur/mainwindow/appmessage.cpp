/*
 * Builds the application's modal message boxes; the variant with a string id loads its text and
 * goes through the one with a text, and Configure does the set-up without showing anything.
 */
#include "vuvidovur/mainwindow/appmessage.h"

#include "vuvidovur/resources/stringtable.h"

namespace {

constexpr int kApplicationTitle = 57344;

QString WithoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    // Cuts blanks at the end only; tabs and line breaks stay.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

} // namespace

namespace appmessage {

void Configure(QMessageBox &box, const QString &text, int severity, QMessageBox::StandardButtons buttons)
{
    // Indexed by Severity, so the order must match the enum: 0 gives Critical, 3 gives Question,
    // while -1 or 4 gets no icon.
    static const QMessageBox::Icon kIcons[] = {QMessageBox::Critical, QMessageBox::Warning, QMessageBox::Information,
                                               QMessageBox::Question};
    box.setWindowTitle(vuvidovur::resources::LoadResourceString(kApplicationTitle));
    box.setText(WithoutTrailingBlanks(text));
    box.setStandardButtons(buttons);
    box.setIcon(severity >= Error && severity <= Question ? kIcons[severity] : QMessageBox::NoIcon);
    box.setWindowModality(Qt::ApplicationModal);
}

} // namespace appmessage

int ShowAppMessage(const QString &text, int severity, QMessageBox::StandardButtons buttons)
{
    QMessageBox box;
    appmessage::Configure(box, text, severity, buttons);
    return box.exec();
}

int ShowAppMessageId(int stringId, int severity, QMessageBox::StandardButtons buttons)
{
    return ShowAppMessage(vuvidovur::resources::LoadResourceString(stringId), severity, buttons);
}

#include "vuvidovur/mainwindow/standardtoolbar.h"

#include "vuvidovur/mainwindow/actiondispatch.h"
#include "vuvidovur/resources/stringtable.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

namespace {

constexpr int kSeparator = 0;
constexpr QSize kButtonSize(16, 15);

struct Button
{
    int commandId;
    // The glyph drawn on the button; empty for entries that bring their own icon.
    const char *glyph;
    QRgb colour;
};

// The buttons in the toolbar's order, groups apart by separators.
constexpr Button kButtons[] = {
    {32775, "S", 0x205080},  {32772, "R", 0x008000},  {32935, "L", 0x008000},  {kSeparator, "", 0},
    {32778, "X", 0x000000},  {32779, "C", 0x000000},  {32780, "P", 0x000000},  {32898, "F", 0x000000},
    {kSeparator, "", 0},     {32783, "", 0},          {32784, "", 0},          {32781, "", 0},
    {32782, "", 0},          {32785, "", 0},          {kSeparator, "", 0},     {32788, "OE", 0x2050a0},
    {32790, "OC", 0x2050a0}, {32789, "AE", 0x806000}, {32791, "AO", 0x806000}, {32792, "PC", 0x800080},
    {32819, "PO", 0x800080}, {kSeparator, "", 0},     {32794, "D", 0xa02020},  {32795, "W", 0xa02020},
    {32796, "M", 0xa02020},  {32797, "Q", 0xa02020},  {32798, "Y", 0xa02020},  {32799, "U", 0xa02020},
    {kSeparator, "", 0},     {32912, "G", 0x2050a0},  {32913, "Q", 0x806000},  {kSeparator, "", 0},
    {32932, "V", 0x008000},  {kSeparator, "", 0},     {57670, "?", 0x2050a0},
};

QIcon DrawGlyph(const QString &glyph, QColor colour)
{
    QPixmap pixmap(kButtonSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(glyph.size() > 1 ? 8 : 12);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(0, 0), kButtonSize), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The command's prompt in the string table is its status text and, after a newline, its tool
// tip; a command without one keeps what its entry has.
void ApplyPrompt(QAction &action, int commandId)
{
    const QString prompt = vuvidovur::resources::LoadResourceString(commandId);
    if (prompt.isEmpty())
        return;
    const qsizetype tip = prompt.indexOf(u'\n');
    action.setStatusTip(prompt.left(tip));
    action.setToolTip(tip < 0 ? prompt : prompt.mid(tip + 1));
}

// The entries of the planning actions carry their action code, the others their command id.
int CommandIdOf(const QAction &entry)
{
    const int data = entry.data().toInt();
    const int actionCommand = ActionDispatch::CommandId(data);
    return actionCommand > 0 ? actionCommand : data;
}

QAction *FindEntry(const QList<QAction *> &entries, int commandId)
{
    for (QAction *entry : entries) {
        if (entry->menu()) {
            if (QAction *found = FindEntry(entry->menu()->actions(), commandId))
                return found;
        } else if (!entry->isSeparator() && entry->data().isValid() && CommandIdOf(*entry) == commandId) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace

void FillStandardToolbar(QToolBar &toolbar, const QMenuBar &menus, const QList<QAction *> &toolbarOnly)
{
    toolbar.setIconSize(kButtonSize);
    toolbar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Button &button : kButtons) {
        if (button.commandId == kSeparator) {
            if (!toolbar.actions().isEmpty() && !toolbar.actions().constLast()->isSeparator())
                toolbar.addSeparator();
            continue;
        }
        QAction *action = FindEntry(menus.actions(), button.commandId);
        if (!action)
            action = FindEntry(toolbarOnly, button.commandId);
        if (!action) // a command this build does not have yet
            continue;
        if (action->icon().isNull())
            action->setIcon(DrawGlyph(QString::fromLatin1(button.glyph), QColor(button.colour)));
        ApplyPrompt(*action, button.commandId);
        toolbar.addAction(action);
    }
}

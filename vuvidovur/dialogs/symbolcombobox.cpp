/*
 * Draws a combo box whose items are bare icons, in the open list and in the closed box alike,
 * through one shared centring routine. Each item keeps its resource id as text; selecting and
 * deleting search for that text, so it is the key although it is not painted. The item delegate
 * reads the icon size and the enabled state from the box at each paint.
 */
#include "vuvidovur/dialogs/symbolcombobox.h"

#include "vuvidovur/resources/iconresources.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// A disabled box shows its icon on light grey.
const QColor kDisabledFill(192, 192, 192);

void DrawIconCentred(QPainter &painter, const QRect &area, const QIcon &icon, QSize size)
{
    QRect place(QPoint(), size);
    place.moveCenter(area.center());
    icon.paint(&painter, place);
}

// The list's items: the icon centred on the item's colours, with the focus frame.
class SymbolItemDelegate : public QStyledItemDelegate
{
public:
    SymbolItemDelegate(const CSymbolComboBox &box, QObject *parent) : QStyledItemDelegate(parent), m_box(box) { }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Two extra pixels leave one free row above and one below the centred icon: 18 for an icon
        // 16 high.
        return {option.rect.width(), m_box.IconHeight() + 2};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        QColor fill = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        if (!m_box.isEnabled())
            fill = kDisabledFill;
        painter->fillRect(option.rect, fill);
        DrawIconCentred(*painter, option.rect, index.data(Qt::DecorationRole).value<QIcon>(),
                        {m_box.IconWidth(), m_box.IconHeight()});
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = fill;
            m_box.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_box);
        }
    }

private:
    const CSymbolComboBox &m_box;
};

} // namespace

// The height copies the width, so the width must stay declared first in the class.
CSymbolComboBox::CSymbolComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_nIconWidth(style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this))
    , m_nIconHeight(m_nIconWidth)
{
    setIconSize({m_nIconWidth, m_nIconHeight});
    // A view does not own its delegate; the box as parent deletes it, and so the delegate's
    // reference to the box holds.
    view()->setItemDelegate(new SymbolItemDelegate(*this, this));
}

int CSymbolComboBox::AddIcon(int id)
{
    return InsertIcon(id, -1);
}

int CSymbolComboBox::InsertIcon(int id, int index)
{
    const QIcon icon = vuvidovur::resources::LoadIconResource(id);
    if (icon.isNull())
        return -1;
    // With 3 items an index of 7 or -1 becomes 3, the end; the position really used is returned.
    const int at = index < 0 || index > count() ? count() : index;
    insertItem(at, icon, QString::number(id));
    return at;
}

void CSymbolComboBox::SelectIcon(int id)
{
    // The whole text must match, so 12 does not find 112; of two equal ids the first is taken.
    const int found = findText(QString::number(id), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        setCurrentIndex(found);
    else if (count() > 0)
        setCurrentIndex(0);
}

void CSymbolComboBox::DeleteIcon(int id)
{
    const int found = findText(QString::number(id), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        removeItem(found);
}

void CSymbolComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The option carries no text or icon into the style's drawing, so the id stays hidden; the
    // icon is painted last, since the grey fill would otherwise cover it.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!isEnabled())
        painter.fillRect(field, kDisabledFill);
    if (currentIndex() >= 0)
        DrawIconCentred(painter, field, itemIcon(currentIndex()), iconSize());
}

/*
 * Shows a drop-down list in which several items can be checked. Clicks, the keyboard and the
 * program all change a mark through SetCheck(), which stores it in the model; the model's
 * dataChanged signal then emits CheckChanged and repaints the closed box. An event filter on the
 * list and its viewport handles mouse releases and the toggle keys itself, so that they do not
 * select an item and close the list.
 */
#include "platform/ui/checkcombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

#include <utility>

namespace ui {

CCheckComboBox::CCheckComboBox(QWidget *parent) : QComboBox(parent)
{
    auto *items = new QStandardItemModel(this);
    setModel(items);
    connect(items, &QStandardItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { MakeCheckable(first, last); });
    connect(items, &QStandardItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // An empty role list means that any role may have changed, so it is treated as a
                // change of mark.
                if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    emit CheckChanged(row);
                update();
            });
    // The filter installed last runs first, so this one sees the events before those installed
    // earlier.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
}

void CCheckComboBox::MakeCheckable(int first, int last)
{
    auto *items = static_cast<QStandardItemModel *>(model());
    // Setting up a new row changes its check state; without the blocker the constructor's handler
    // would report that as CheckChanged.
    const QSignalBlocker quiet(items);
    for (int row = first; row <= last; ++row) {
        QStandardItem *item = items->item(row);
        if (!item) {
            item = new QStandardItem;
            items->setItem(row, item);
        }
        // Replaces the default flags, so the item is neither selectable nor editable.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
    }
}

int CCheckComboBox::GetCheck(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
}

void CCheckComboBox::SetCheck(int index, int check)
{
    // An unchanged mark returns early, so CheckChanged is not emitted for it. Any non-zero check
    // counts as 1.
    if (index < 0 || index >= count() || GetCheck(index) == (check ? 1 : 0))
        return;
    setItemData(index, check ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void CCheckComboBox::ToggleCheck(int index)
{
    SetCheck(index, GetCheck(index) ? 0 : 1);
}

QStringList CCheckComboBox::CheckedTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        if (GetCheck(i))
            texts << itemText(i);
    return texts;
}

void CCheckComboBox::showPopup()
{
    // A press left over from an earlier opening must not pair with the release that follows this
    // one.
    m_pressInList = false;
    QComboBox::showPopup();
}

bool CCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pressInList = true;
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        // Reading the flag also clears it, so one press toggles at most one item.
        if (index.isValid() && std::exchange(m_pressInList, false))
            ToggleCheck(index.row());
        return true; // the list stays open
    }
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) {
            // Without a current item the row is -1, which SetCheck() ignores.
            ToggleCheck(view()->currentIndex().row());
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CCheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The current item plays no part in the closed box: with A and C checked it shows "A, C",
    // whichever item is current.
    option.currentText = CheckedTexts().join(QStringLiteral(", "));
    option.currentIcon = {};
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace ui

#pragma once

#include <QComboBox>

namespace ui {

// A drop-down list whose items carry check marks. Items are added, removed and counted as in
// any combo box; a click on an item in the open list (or Space on the current one) toggles
// its mark and leaves the list open, so several items can be checked in one go. The closed
// box shows the checked items' texts separated by commas.
class CCheckComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CCheckComboBox(QWidget *parent = nullptr);

    // 1 for a checked item, else 0 (also for an index out of range).
    int GetCheck(int index) const;
    // Sets the mark of the item (check 1) or clears it (0); an index out of range is ignored.
    void SetCheck(int index, int check);
    // The texts of the checked items, in list order.
    QStringList CheckedTexts() const;
    // Toggles the mark of the item, as a click in the open list does.
    void ToggleCheck(int index);
    void showPopup() override;

signals:
    // The user or the program changed the mark of the item.
    void CheckChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void MakeCheckable(int first, int last);

    // A button was pressed in the open list: only its release marks an item, not the release of
    // the click that opened the list over the item under the mouse.
    bool m_pressInList = false;
};

} // namespace ui

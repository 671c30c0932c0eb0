#pragma once

#include <QColor>
#include <QTableWidget>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <utility>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vuvidovur::settingsui {

// The colour dialog: the chosen colour, or nothing when it was cancelled.
using ColorChooser = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;
// The standard colour dialog.
ColorChooser StandardColorChooser();

// A grid of labels and values, laid out as the settings pages show their properties: column
// widths in twips, every row 350 twips high, the grid exactly as large as its cells. Check boxes,
// digit edits and drop-down lists lie over their value cells; a colour cell shows its colour as
// the cell's background and is changed through a small button that appears over the right part
// of the cell while it is the current cell.
class CPropertyGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int RowTwips = 350;
    static constexpr int TwipsPerPixel = 15;

    CPropertyGrid(int rows, std::initializer_list<int> columnTwips, ColorChooser chooseColor,
                  QWidget *parent = nullptr);

    void SetLabel(int row, int column, const QString &text);
    QCheckBox *AddCheckBox(int row, int column);
    // An edit that takes at most `maxDigits` digits.
    QLineEdit *AddDigitEdit(int row, int column, int maxDigits);

    // Marks a cell as a colour cell; its button covers the given fraction of the column's width.
    void AddColorCell(int row, int column, int buttonFraction = 4);
    void SetCellColor(int row, int column, qint32 stored);

    QPushButton &ColorButton() { return *m_colorButton; }
    // The colour cell whose button is shown; (-1, -1) when none.
    std::pair<int, int> ColorCell() const { return m_colorCell; }

signals:
    // The dispatcher chose a colour (black comes as 1) for the cell; the cell shows it already.
    void colorChosen(int row, int column, qint32 color);
    // The colour dialog of the cell closed, with or without a choice.
    void colorDialogClosed(int row, int column);

private:
    void OnCurrentCellChanged(int row, int column);
    void OnColorButton();
    QWidget *Centred(QWidget *widget);

    ColorChooser m_chooseColor;
    std::set<std::pair<int, int>> m_colorCells;
    std::map<std::pair<int, int>, int> m_buttonFractions;
    std::pair<int, int> m_colorCell{-1, -1};
    QPushButton *m_colorButton;
};

} // namespace vuvidovur::settingsui

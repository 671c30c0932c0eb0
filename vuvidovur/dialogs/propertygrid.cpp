/*
 * Provides a table of fixed size whose cells hold labels, check boxes, digit fields or colours.
 * Colour cells are registered with AddColorCell and share a single button, which moves to the
 * current cell when that is a colour cell and hides otherwise. Pressing it asks the colour
 * chooser, paints the cell and reports the stored colour by signal; the grid itself keeps no
 * settings.
 */
#include "vuvidovur/dialogs/propertygrid.h"

#include "vuvidovur/dialogs/settingscodecs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vuvidovur::settingsui {

ColorChooser StandardColorChooser()
{
    return [](const QColor &initial, QWidget *parent) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        // A cancelled QColorDialog returns an invalid colour, passed on as no choice.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
}

// The button is a child of the viewport because visualRect, which places it, gives viewport
// coordinates.
CPropertyGrid::CPropertyGrid(int rows, std::initializer_list<int> columnTwips, ColorChooser chooseColor,
                             QWidget *parent)
    : QTableWidget(rows, int(columnTwips.size()), parent)
    , m_chooseColor(std::move(chooseColor))
    , m_colorButton(new QPushButton(QStringLiteral("..."), viewport()))
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    const int rowHeight = RowTwips / TwipsPerPixel;
    int width = 0;
    int column = 0;
    for (int twips : columnTwips) {
        setColumnWidth(column++, twips / TwipsPerPixel);
        // Adds up the same converted widths the columns get, so the fixed size fits them and no
        // scroll bar is needed.
        width += twips / TwipsPerPixel;
    }
    for (int row = 0; row < rows; ++row) {
        setRowHeight(row, rowHeight);
        // Each cell gets an item at once, because SetLabel, SetCellColor and OnColorButton use
        // item() without a null check.
        for (int c = 0; c < columnCount(); ++c)
            setItem(row, c, new QTableWidgetItem);
    }
    setFixedSize(width + 2 * frameWidth(), rows * rowHeight + 2 * frameWidth());
    m_colorButton->hide();
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { OnCurrentCellChanged(row, column); });
    connect(m_colorButton, &QPushButton::clicked, this, &CPropertyGrid::OnColorButton);
}

void CPropertyGrid::SetLabel(int row, int column, const QString &text)
{
    item(row, column)->setText(text);
}

QWidget *CPropertyGrid::Centred(QWidget *widget)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the widget a child of the cell, and setCellWidget then hands the cell to
    // the table, so callers must not delete what they get back.
    layout->addWidget(widget, 0, Qt::AlignCenter);
    return cell;
}

QCheckBox *CPropertyGrid::AddCheckBox(int row, int column)
{
    auto *box = new QCheckBox;
    setCellWidget(row, column, Centred(box));
    return box;
}

QLineEdit *CPropertyGrid::AddDigitEdit(int row, int column, int maxDigits)
{
    auto *edit = new QLineEdit;
    edit->setMaxLength(maxDigits);
    // With maxDigits 2 the pattern is \d{0,2}: "", "7" and "42" pass, "4a" does not. The validator
    // belongs to the edit and goes with it.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), edit));
    setCellWidget(row, column, edit);
    return edit;
}

// buttonFraction is the divisor for the button's width, 4 meaning a quarter of the cell, and must
// not be zero.
void CPropertyGrid::AddColorCell(int row, int column, int buttonFraction)
{
    m_colorCells.insert({row, column});
    m_buttonFractions[{row, column}] = buttonFraction;
}

void CPropertyGrid::SetCellColor(int row, int column, qint32 stored)
{
    item(row, column)->setBackground(DisplayColor(stored));
}

void CPropertyGrid::OnCurrentCellChanged(int row, int column)
{
    if (!m_colorCells.contains({row, column})) {
        m_colorCell = {-1, -1};
        m_colorButton->hide();
        return;
    }
    m_colorCell = {row, column};
    const QRect cell = visualRect(model()->index(row, column));
    const int fraction = m_buttonFractions[m_colorCell];
    const int buttonWidth = cell.width() / fraction;
    // Sets the button flush with the right edge: a cell at left 10, 120 wide, with fraction 4
    // gives a width of 30 and a left edge of 10 + 120 - 30 = 100.
    m_colorButton->setGeometry(cell.left() + cell.width() - buttonWidth, cell.top(), buttonWidth, cell.height());
    m_colorButton->show();
    m_colorButton->raise();
}

void CPropertyGrid::OnColorButton()
{
    // Copied, so the result goes to the cell the dialog was opened for even if the current cell
    // changes meanwhile.
    const auto [row, column] = m_colorCell;
    if (row < 0)
        return;
    const QColor initial = item(row, column)->background().color();
    if (const std::optional<QColor> chosen = m_chooseColor(initial, this)) {
        const qint32 stored = StoredColor(*chosen);
        SetCellColor(row, column, stored);
        emit colorChosen(row, column, stored);
    }
    // Sent after a cancelled choice too, and after colorChosen when there was one.
    emit colorDialogClosed(row, column);
}

} // namespace vuvidovur::settingsui

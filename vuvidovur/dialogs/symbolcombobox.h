#pragma once

#include <QComboBox>

// A drop-down list of icons: each item's text is the decimal resource id of its icon, which is
// the item's only picture; the list and the closed box show the icons centred, without text.
class CSymbolComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CSymbolComboBox(QWidget *parent = nullptr);

    // Appends (inserts at `index`; -1 appends) an item for the icon resource `id`: its index,
    // or -1 when the board has no icon of that id.
    int AddIcon(int id);
    int InsertIcon(int id, int index);
    // Selects the item of the icon `id`; the first item when none is of that id.
    void SelectIcon(int id);
    void DeleteIcon(int id);

    int IconWidth() const { return m_nIconWidth; }
    int IconHeight() const { return m_nIconHeight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_nIconWidth;
    int m_nIconHeight;
};

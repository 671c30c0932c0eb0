#pragma once

#include <QDialog>
#include <QIcon>

// "About Vuvidovur": the board's icon, its name and version, and what it is for.
class CDlgAbout : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgAbout(QWidget *parent = nullptr);

    // The board's icon: a few bars of a planning board.
    static QIcon BoardIcon();
};

#pragma once

#include <QLineEdit>

// An edit field that takes the digits 0 to 9 only (typed or pasted); editing keys work.
class CDigitEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CDigitEdit(QWidget *parent = nullptr);
};

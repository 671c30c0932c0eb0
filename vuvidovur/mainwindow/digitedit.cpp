/*
 * Restricts a line edit with a validator whose pattern also accepts empty text.
 */
#include "vuvidovur/mainwindow/digitedit.h"

#include <QRegularExpressionValidator>

CDigitEdit::CDigitEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

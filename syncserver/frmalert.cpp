/*
 * Shows the text of a ConsoleBox in a read-only window and follows it through textChanged. The
 * constructor also copies the text already in the box, since the signal reports later changes
 * only.
 */
#include "syncserver/frmalert.h"

#include "syncserver/consolebox.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace syncserver {

frmAlert::frmAlert(ConsoleBox &box, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , txtAlertBox(new QPlainTextEdit)
    , m_box(box)
{
    setObjectName(QStringLiteral("frmAlert"));
    setWindowTitle(QStringLiteral("Alerts"));
    txtAlertBox->setObjectName(QStringLiteral("txtAlertBox"));
    txtAlertBox->setReadOnly(true);
    txtAlertBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtAlertBox->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    txtAlertBox->setPlainText(box.Text());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtAlertBox);
    resize(600, 300);
    connect(&box, &ConsoleBox::textChanged, txtAlertBox, &QPlainTextEdit::setPlainText);
}

void frmAlert::closeEvent(QCloseEvent *event)
{
    // The log is written before Clean, which would leave nothing to write.
    m_box.WriteToLog();
    m_box.Clean(); // the next alert opens a fresh window on an empty box
    QWidget::closeEvent(event);
}

} // namespace syncserver

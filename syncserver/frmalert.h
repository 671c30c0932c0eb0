#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace syncserver {

class ConsoleBox;

// The "Alerts" window: the alert box in red bold text. Closing it appends the box
// to its log and empties it.
class frmAlert : public QWidget
{
    Q_OBJECT
public:
    explicit frmAlert(ConsoleBox &box, QWidget *parent = nullptr);

    QPlainTextEdit *txtAlertBox;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ConsoleBox &m_box;
};

} // namespace syncserver

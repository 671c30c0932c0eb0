#pragma once

#include <QDialog>

class QTimer;

namespace syncserver {

// The start-up picture: borderless, centred, not in the task bar; closes itself
// after two seconds.
class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QTimer *tmrWait;
};

} // namespace syncserver

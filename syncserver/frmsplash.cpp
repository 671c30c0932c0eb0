/*
 * Shows a start-up picture for two seconds. The single-shot timer starts in the constructor, so
 * the time runs from creation and not from display, and its timeout accepts the dialog, which
 * makes exec() return Accepted.
 */
#include "syncserver/frmsplash.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace syncserver {

frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , tmrWait(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    auto *picture = new QLabel(QStringLiteral("Velm Tarvex\nSynchronisation Server 2.1"));
    picture->setAlignment(Qt::AlignCenter);
    QFont font = picture->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    picture->setFont(font);
    picture->setMinimumSize(420, 200);
    setStyleSheet(QStringLiteral("QDialog { background: #1d3557; } QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);

    tmrWait->setInterval(2000);
    tmrWait->setSingleShot(true);
    connect(tmrWait, &QTimer::timeout, this, &QDialog::accept);
    tmrWait->start();
}

} // namespace syncserver

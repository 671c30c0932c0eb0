/*
 * Paints the board's icon in code and lays out the fixed-size about dialog around it. The drawing
 * helper works on a grid of 32 units scaled to the wanted pixmap; the icon function collects three
 * such pixmaps, and the constructor uses the result for both the window and the picture label.
 * Widgets and layouts end up owned by the dialog through Qt's parent mechanism, so nothing is
 * deleted by hand.
 */
#include "vuvidovur/mainwindow/aboutbox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 32;

QPixmap DrawBoardIcon(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is on the 32-unit grid. At size 48 the factor is 1.5, so the first
    // bar, 12 units wide, comes out 18 pixels wide.
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(QPen(QColor(0, 64, 112), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1.5, 3.5, 29, 25), 3, 3);
    painter.fillRect(QRectF(2.5, 4.5, 27, 5), QColor(0, 64, 112));
    // Bars of three engineers' days.
    painter.setPen(Qt::NoPen);
    const struct
    {
        QRectF rect;
        QColor colour;
    } bars[] = {{{5, 12, 12, 4}, QColor(249, 191, 134)},
                {{12, 18, 14, 4}, QColor(60, 166, 63)},
                {{7, 24, 10, 3}, QColor(0, 128, 192)}};
    for (const auto &bar : bars) {
        painter.setBrush(bar.colour);
        painter.drawRoundedRect(bar.rect, 1, 1);
    }
    return picture;
}

} // namespace

QIcon CDlgAbout::BoardIcon()
{
    QIcon icon;
    // Each size is painted separately, so small icons are not shrunk bitmaps. Painting pixmaps
    // needs an existing QGuiApplication.
    for (int size : {16, 32, 48})
        icon.addPixmap(DrawBoardIcon(size));
    return icon;
}

CDlgAbout::CDlgAbout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Vuvidovur"));
    setWindowIcon(BoardIcon());
    auto *icon = new QLabel(this);
    icon->setPixmap(BoardIcon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);
    auto *version = new QLabel(QStringLiteral("Ostrel Tarvex Version 2.1.0.4"), this);
    version->setObjectName(QStringLiteral("versionText"));
    auto *purpose = new QLabel(tr("Planning board for the dispatch of field-service engineers"), this);
    auto *texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(purpose);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

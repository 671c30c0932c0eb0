/*
 * Draws a picture once and keeps it on screen until loading ends or the user presses something.
 * Enable has to come before Show, which does nothing otherwise. The window shown is held in
 * g_current, which keeps it to one at a time. Hide and the application-wide event filter both end
 * in Close, which clears g_current and lets Qt delete the window.
 */
#include "vuvidovur/mainwindow/splashwindow.h"

#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kApplicationTitle = 57344;

bool g_enabled = false;
CSplashWindow *g_current = nullptr;

// The board's picture: its name on the dispatch colours of the chart.
QPixmap DrawPicture()
{
    QPixmap picture(CSplashWindow::PictureSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, picture.height());
    background.setColorAt(0, QColor(0, 64, 112));
    background.setColorAt(1, QColor(0, 128, 192));
    painter.fillRect(picture.rect(), background);
    // A few bars of a planning board.
    const QColor bars[] = {QColor(249, 191, 134), QColor(60, 166, 63), QColor(255, 255, 128), QColor(0, 128, 192)};
    for (int row = 0; row < 4; ++row) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(bars[row]);
        // Each bar starts 70 further right and 26 lower, odd rows being 20 wider: row 3 covers x
        // 270 to 470 from y 298, inside the 560 by 372 picture.
        painter.drawRoundedRect(QRectF(60 + 70 * row, 220 + 26 * row, 180 + 20 * (row % 2), 16), 3, 3);
    }
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 60, picture.width(), 60), Qt::AlignCenter,
                     vuvidovur::resources::LoadResourceString(kApplicationTitle));
    QFont subtitle = painter.font();
    subtitle.setPointSize(13);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 130, picture.width(), 30), Qt::AlignCenter, QStringLiteral("Planning Board"));
    painter.end();
    return picture;
}

bool IsPress(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: return true;
    default: return false;
    }
}

} // namespace

void CSplashWindow::Enable(bool enabled)
{
    g_enabled = enabled;
}

CSplashWindow *CSplashWindow::Current()
{
    return g_current;
}

void CSplashWindow::Show(QWidget *owner)
{
    if (!g_enabled || g_current)
        return;
    g_current = new CSplashWindow(owner);
    g_current->show();
    // Paints at once, since loading may keep the event loop from delivering the paint event.
    g_current->repaint();
}

void CSplashWindow::Hide()
{
    if (g_current)
        g_current->Close();
}

CSplashWindow::CSplashWindow(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(DrawPicture())
{
    setObjectName(QStringLiteral("splashWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(PictureSize);
    const QRect over =
        owner && owner->isVisible() ? owner->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
    // rect() is local, so its centre is the offset from corner to middle: over a 1000 by 800 area
    // at the origin, (499, 399) less (279, 185) puts the corner at (220, 214).
    move(over.center() - rect().center());
    qApp->installEventFilter(this);
}

CSplashWindow::~CSplashWindow()
{
    // Covers a window destroyed with its owner without Close; the comparison spares a newer splash
    // window.
    if (g_current == this)
        g_current = nullptr;
}

void CSplashWindow::Close()
{
    qApp->removeEventFilter(this);
    // Cleared here because deletion after close() is deferred; Show may create another window
    // before then.
    g_current = nullptr;
    QWidget *owner = parentWidget();
    close();
    if (owner)
        owner->update();
}

void CSplashWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, m_picture);
}

// Installed on the application, so it sees events meant for other widgets too; returning false
// lets them through.
bool CSplashWindow::eventFilter(QObject *, QEvent *event)
{
    if (!IsPress(event))
        return false;
    Close();
    return true; // the press closed the splash window and goes no further
}

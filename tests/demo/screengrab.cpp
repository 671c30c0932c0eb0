// Grabs the whole screen of the X display it runs on into a PNG file, for looking at what a
// test of the running system saw:  vtx_screen_grab FILE  (with DISPLAY and QT_QPA_PLATFORM=xcb).

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vtx_screen_grab FILE\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

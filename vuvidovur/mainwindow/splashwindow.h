#pragma once

#include <QWidget>

// The picture a parent board shows over its main window while it loads its first view. It
// closes when the first view is loaded (Hide) or at the first key or mouse press, which it
// takes for itself. A child board shows none.
class CSplashWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize PictureSize{560, 372};

    // Whether Show shows anything in this process (a parent board: yes, a child: no).
    static void Enable(bool enabled);
    // Shows the splash window centred over `owner`; nothing when not enabled or already shown.
    static void Show(QWidget *owner);
    // Closes the splash window; nothing when none is shown.
    static void Hide();
    // The splash window now shown, or null.
    static CSplashWindow *Current();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CSplashWindow(QWidget *owner);
    ~CSplashWindow() override;
    void Close();

    QPixmap m_picture;
};

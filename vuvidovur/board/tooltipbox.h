#pragma once

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace vuvidovur::board {

// The measures of a tooltip box: 7.5 pixels a character and (font height - 1) a line, with a
// margin, as the board has always drawn it.
struct ToolTipGeometry
{
    int lines = 0;
    int maxChars = 0;
    int fontHeight = 14;
    int width = 0;
    int height = 0;

    // Measures the lines at the current font height.
    void CalcSize(const QStringList &texts);
    // The box for the cursor at (x, y) inside `view`: below and right of the cursor where it
    // fits, else lifted or put left of the cursor; a box taller than the view is shrunk to a
    // font of 12.
    QRect KeepInsideView(int x, int y, const QRect &view);
};

// The box of text lines the planning view shows beside the cursor over a bar. It is a child of
// the view that lies over the chart and lets every mouse event through.
class CWndToolTip : public QWidget
{
    Q_OBJECT

public:
    static inline const QColor kBackColor{255, 255, 192};
    static inline const QColor kTextColor{0, 0, 0};

    explicit CWndToolTip(QWidget *view);

    // Shows the lines at the view point; nothing for no lines.
    void Show(QPoint at, const QStringList &lines, const QString &fontFace);
    void Hide();
    bool IsShown() const { return isVisible(); }
    const QStringList &Lines() const { return m_lines; }
    const ToolTipGeometry &Geometry() const { return m_geometry; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
    QString m_fontFace;
    ToolTipGeometry m_geometry;
};

} // namespace vuvidovur::board

/*
 * Measures, places and paints the tooltip box over the planning view. Show measures the lines at
 * the normal font, then fits the box into the parent, which may shrink the font. The geometry
 * keeps the font height chosen there, and painting uses it later, so text and box agree.
 */
#include "vuvidovur/board/tooltipbox.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace vuvidovur::board {

namespace {
constexpr int kMargin = 12;
constexpr int kDefaultFontHeight = 14;
constexpr int kSmallFontHeight = 12;
constexpr int kTextLeft = 8;
constexpr int kTextTop = 5;
} // namespace

void ToolTipGeometry::CalcSize(const QStringList &texts)
{
    lines = int(texts.size());
    maxChars = 0;
    for (const QString &text : texts)
        maxChars = std::max(maxChars, int(text.size()));
    // Three lines with a longest of 20 characters at font height 14 give 3 * 13 + 12 = 51 high and
    // 10 + 150 = 160 wide.
    height = lines * (fontHeight - 1) + kMargin;
    width = 10 + int(7.5 * maxChars);
}

QRect ToolTipGeometry::KeepInsideView(int x, int y, const QRect &view)
{
    // The view's edges as a window rectangle gives them: right and bottom lie just outside.
    const int right = view.x() + view.width();
    const int bottom = view.y() + view.height();
    fontHeight = kDefaultFontHeight;
    int top = y;
    if (y + height > bottom) {
        // Too tall even when lifted, so the box is measured again for the small font: 11 pixels a
        // line is again font height less one.
        if (height > bottom - view.top() - kMargin) {
            width = 7 * maxChars + 10;
            height = 11 * lines + kMargin;
            fontHeight = kSmallFontHeight;
            top = view.top() + 1;
        } else {
            top = bottom - kMargin - height;
        }
    }
    int left = x;
    // Uses the width after shrinking. When the left side has no room either, the box starts just
    // inside the view's left edge and may cover the cursor.
    if (x + width > right)
        left = x - width > view.left() ? x - width : view.left() + 1;
    return QRect(left, top, width, height);
}

CWndToolTip::CWndToolTip(QWidget *view) : QWidget(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An explicitly hidden child stays hidden when its parent is shown.
    hide();
}

void CWndToolTip::Show(QPoint at, const QStringList &lines, const QString &fontFace)
{
    if (lines.isEmpty()) {
        Hide();
        return;
    }
    m_lines = lines;
    m_fontFace = fontFace;
    // An earlier call may have left the small font here, and CalcSize measures with whatever
    // height it finds.
    m_geometry.fontHeight = kDefaultFontHeight;
    m_geometry.CalcSize(lines);
    setGeometry(m_geometry.KeepInsideView(at.x(), at.y(), parentWidget()->rect()));
    raise();
    show();
    // Asks for a repaint even when the box is already visible at the same place with other lines.
    update();
}

void CWndToolTip::Hide()
{
    hide();
    m_geometry.width = m_geometry.height = 0;
}

void CWndToolTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackColor);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    QFont font(m_fontFace);
    font.setPixelSize(m_geometry.fontHeight);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(kTextColor);
    int y = kTextTop;
    for (const QString &line : m_lines) {
        painter.drawText(QRect(kTextLeft, y, width() - kTextLeft, m_geometry.fontHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        // The same line step that CalcSize counted, so the last line stays within the box.
        y += m_geometry.fontHeight - 1;
    }
}

} // namespace vuvidovur::board

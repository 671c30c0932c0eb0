/*
 * Lays labels side by side, each as wide as its percentage of the top-level window. Panes and
 * shares are parallel lists that keep the same length, and adding a pane, setting shares or a
 * resize places all panes again.
 */
#include "syncserver/statuspanestrip.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace syncserver {

StatusPaneStrip::StatusPaneStrip(QWidget *parent) : QWidget(parent)
{
}

void StatusPaneStrip::AddPane(QLabel *pane)
{
    pane->setParent(this);
    m_panes.push_back(pane);
    m_shares.push_back(0);
    PlacePanes();
}

void StatusPaneStrip::SetShares(std::vector<int> percentages)
{
    m_shares = std::move(percentages);
    // Shares beyond the pane count are dropped, so the panes must be added first; a pane without a
    // share gets 0 and has no width.
    m_shares.resize(m_panes.size(), 0);
    PlacePanes();
}

QSize StatusPaneStrip::sizeHint() const
{
    int height = 0;
    for (const QLabel *pane : m_panes)
        height = std::max(height, pane->sizeHint().height());
    return {0, height};
}

QSize StatusPaneStrip::minimumSizeHint() const
{
    return sizeHint();
}

void StatusPaneStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlacePanes();
}

void StatusPaneStrip::PlacePanes()
{
    // The shares are of the whole console, not of the strip, which the status bar's margins
    // and its permanent widgets make narrower.
    const int whole = window()->width();
    int left = 0;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const int width = static_cast<int>(std::nearbyint(whole * m_shares[i] / 100.0));
        m_panes[i]->setGeometry(left, 0, width, height());
        left += width;
    }
}

} // namespace syncserver

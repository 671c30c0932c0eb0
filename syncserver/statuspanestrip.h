#pragma once

#include <QWidget>

#include <vector>

class QLabel;

namespace syncserver {

// The console's status panes side by side, each as wide as a share of the console's width.
// The shares may add up to more than the whole: the panes that then lie past the right edge
// are cut off, as on a status bar whose panes have fixed widths.
class StatusPaneStrip : public QWidget
{
public:
    explicit StatusPaneStrip(QWidget *parent = nullptr);

    void AddPane(QLabel *pane);
    // Percentages of the console's width, one per pane in the order they were added.
    void SetShares(std::vector<int> percentages);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlacePanes();

    std::vector<QLabel *> m_panes;
    std::vector<int> m_shares;
};

} // namespace syncserver

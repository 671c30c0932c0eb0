#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vuvidovur::dialogs {

// The keys of one unassigned-queue row: its order number and, in the activity layout, its
// activity line.
struct QueueKey
{
    QString orno;
    int acln = 0;
};

// The queue row Find lands on; -1 when none. An order (empty `activityLine`): the first row of
// that order number. An activity: the first row of that order and line. Texts compare by
// character codes, the line as a number.
int FindQueueRow(const std::vector<QueueKey> &rows, const QString &order, const QString &activityLine);

// Find (Ctrl+F): looks for a service order, activity or planned activity by its key, first on
// the chart and, when "Unassigned Queue" is ticked in the views with a queue, among the queue's
// rows. In view types 0 and 2 "Order Activities" shows the activities of the order typed.
class CDlgFind : public QDialog
{
    Q_OBJECT
public:
    // What the dialog asks of the board.
    struct Board
    {
        // Locates and selects the item on the chart by up to three keys; true when found.
        std::function<bool(const QString &, const QString &, const QString &)> locateInChart;
        std::function<std::vector<QueueKey>()> queueRows;
        // Makes the queue the active view and selects the row, scrolled into sight.
        std::function<void(int row)> selectQueueRow;
        // Shows the activities of the order (view type 6), looked up in the queue when asked.
        std::function<void(const QString &order, bool searchQueue)> showOrderActivities;
        std::function<void(const QString &text)> tell;
    };

    CDlgFind(int viewType, Board board, QWidget *parent = nullptr);

    int m_bSearchQueue = 0;

    // The search of OK; closes the dialog only when something was found.
    void OnOK();
    void OnOrderActivities();

private:
    void OnInitDialog();

    int m_viewType;
    Board m_board;
    QLabel *m_captions[3];
    QLineEdit *m_edits[3];
    QCheckBox *m_unassignedQueue;
    QPushButton *m_orderActivities;
};

} // namespace vuvidovur::dialogs

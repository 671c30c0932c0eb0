/*
 * Runs one find dialog for several view types, with a table deciding which captions, edits and
 * buttons each type shows and which text reports a miss. OK passes the three edit texts to the
 * board's chart search and, if that fails, may compare the first two with the rows of the queue;
 * either hit closes the dialog. The dialog reaches the chart and the queue only through the
 * callbacks in Board.
 */
#include "vuvidovur/dialogs/dlgfind.h"

#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace vuvidovur::dialogs {

namespace {

constexpr int kServiceOrderText = 59178;
constexpr int kReferenceActivityText = 59182;
constexpr int kConfigurationText = 59318;
constexpr int kOrderNumberText = 59336;
constexpr int kActivityLineText = 59337;
constexpr int kOrderNotFoundText = 59448;
constexpr int kActivityNotFoundText = 59449;
constexpr int kPlanNotFoundText = 59450;

// A caption: its text, or shown empty, or hidden.
constexpr int kEmpty = 0;
constexpr int kHidden = -1;

// An edit's limit in characters, or hidden.
struct FindLayout
{
    // Both arrays run parallel to m_captions and m_edits: index 0 is the top row of the dialog.
    int captions[3];
    int limits[3];
    bool queueBox;
    bool orderActivities;
    int notFound;
};

// By view type.
constexpr FindLayout kLayouts[] = {
    {{kServiceOrderText, kEmpty, kHidden}, {9, kHidden, kHidden}, true, true, kOrderNotFoundText},
    {{kServiceOrderText, kEmpty, kEmpty}, {9, kHidden, kHidden}, false, false, kOrderNotFoundText},
    {{kOrderNumberText, kActivityLineText, kHidden}, {9, 3, kHidden}, true, true, kActivityNotFoundText},
    {{kOrderNumberText, kActivityLineText, kEmpty}, {9, 3, kHidden}, false, false, kActivityNotFoundText},
    {{kConfigurationText, kReferenceActivityText, kActivityLineText}, {8, 8, 4}, false, false, kPlanNotFoundText},
    {{kConfigurationText, kReferenceActivityText, kActivityLineText}, {8, 8, 4}, false, false, kPlanNotFoundText},
    {{kOrderNumberText, kActivityLineText, kHidden}, {9, 3, kHidden}, true, false, kActivityNotFoundText},
};

// A view type outside the table takes the layout of type 0, so the index stays in range.
const FindLayout &LayoutOf(int viewType)
{
    return kLayouts[viewType >= 0 && viewType < int(std::size(kLayouts)) ? viewType : 0];
}

// Names the same types whose table entry has queueBox set; a change to one needs the other too, or
// a ticked box would search nothing.
bool HasQueue(int viewType)
{
    return viewType == 0 || viewType == 2 || viewType == 6;
}

// Holds the wait cursor for a scope, whichever return ends it. Override cursors stack in Qt, so a
// set needs exactly one restore, which is why copying is ruled out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

int FindQueueRow(const std::vector<QueueKey> &rows, const QString &order, const QString &activityLine)
{
    // Only the row asked for: the queue may be sorted by any column, so a neighbouring row is
    // another order, never a near match.
    const bool activity = !activityLine.isEmpty();
    const int line = activityLine.toInt();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const QueueKey &key) {
        return key.orno == order && (!activity || key.acln == line);
    });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

CDlgFind::CDlgFind(int viewType, Board board, QWidget *parent)
    : QDialog(parent)
    , m_viewType(viewType)
    , m_board(std::move(board))
{
    setWindowTitle(tr("Find"));
    auto *grid = new QGridLayout(this);
    static const char *const kNames[3] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = new QLabel(this);
        m_captions[i]->setObjectName(QStringLiteral("%1Caption").arg(QLatin1String(kNames[i])));
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QStringLiteral("%1Edit").arg(QLatin1String(kNames[i])));
        m_captions[i]->setBuddy(m_edits[i]);
        grid->addWidget(m_captions[i], i, 0);
        grid->addWidget(m_edits[i], i, 1);
    }
    m_unassignedQueue = new QCheckBox(tr("Unassigned Queue"), this);
    m_unassignedQueue->setObjectName(QStringLiteral("unassignedQueue"));
    grid->addWidget(m_unassignedQueue, 3, 0, 1, 2);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    m_orderActivities = buttons->addButton(tr("Order Activities"), QDialogButtonBox::ActionRole);
    m_orderActivities->setObjectName(QStringLiteral("orderActivities"));
    grid->addWidget(buttons, 0, 2, 4, 1, Qt::AlignTop);

    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgFind::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_orderActivities, &QPushButton::clicked, this, &CDlgFind::OnOrderActivities);
    // The box starts unticked, matching the initial 0 of m_bSearchQueue; from here on the member
    // follows each toggle.
    connect(m_unassignedQueue, &QCheckBox::toggled, this, [this](bool on) { m_bSearchQueue = on ? 1 : 0; });
    OnInitDialog();
}

void CDlgFind::OnInitDialog()
{
    const FindLayout &layout = LayoutOf(m_viewType);
    for (int i = 0; i < 3; ++i) {
        const int caption = layout.captions[i];
        m_captions[i]->setVisible(caption != kHidden);
        m_captions[i]->setText(caption > 0 ? resources::LoadResourceString(caption) : QString());
        // A hidden edit cannot be typed into, so its key reaches the searches as an empty string;
        // in view type 0 this makes the queue search go by the order number alone.
        const int limit = layout.limits[i];
        m_edits[i]->setVisible(limit != kHidden);
        if (limit != kHidden)
            m_edits[i]->setMaxLength(limit);
    }
    m_unassignedQueue->setVisible(layout.queueBox);
    m_orderActivities->setVisible(layout.orderActivities);
    m_edits[0]->setFocus();
}

void CDlgFind::OnOK()
{
    const WaitCursor wait;
    // Only the first key is upper-cased. The queue compares order numbers by exact characters, so
    // a typed "ab12" is looked up as "AB12".
    const QString first = m_edits[0]->text().toUpper();
    const QString second = m_edits[1]->text();
    const QString third = m_edits[2]->text();
    if (m_board.locateInChart(first, second, third)) {
        accept();
        return;
    }
    // An empty order is not looked up in the queue, where it would match a row without an order
    // number.
    if (m_bSearchQueue && HasQueue(m_viewType) && !first.isEmpty()) {
        const int row = FindQueueRow(m_board.queueRows(), first, second);
        if (row >= 0) {
            m_board.selectQueueRow(row);
            accept();
            return;
        }
    }
    m_board.tell(resources::LoadResourceString(LayoutOf(m_viewType).notFound));
    m_edits[0]->setFocus();
}

// Closes the dialog whatever the board shows, unlike OK, as showOrderActivities reports nothing
// back.
void CDlgFind::OnOrderActivities()
{
    const WaitCursor wait;
    m_board.showOrderActivities(m_edits[0]->text().toUpper(), m_bSearchQueue != 0);
    accept();
}

} // namespace vuvidovur::dialogs

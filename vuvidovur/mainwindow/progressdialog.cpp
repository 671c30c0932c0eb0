/*
 * Shows the progress of an operation that runs in the user interface thread and lets the user ask
 * it to stop. CProgressHolder sets range, step and message before it opens the window, then each
 * Step moves the bar and reports a pending cancel. Clicks and repaints get through only because
 * the stepping methods process waiting events. The disabled owner window is enabled again when the
 * dialog is destroyed.
 */
#include "vuvidovur/mainwindow/progressdialog.h"

#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QString ProgressPercentText(int position, int lower, int upper)
{
    int percent = 0;
    if (upper == lower) {
        // With a range of 0 to 0, position 0 already gives "100%".
        percent = position >= upper ? 100 : 0;
    } else {
        // The product is formed in 64 bits, as 30,000,000 * 100 would not fit an int. The division
        // cuts off: 2 of 3 gives 66.
        percent = int(qint64(position - lower) * 100 / (upper - lower));
        // Past the end the figure starts again: 250 of 200 is 125 and shows as 25.
        if (percent != 100)
            percent %= 100;
    }
    return QStringLiteral("%1%").arg(percent);
}

CDlgProgress::CDlgProgress(int captionId)
    : m_bar(new QProgressBar)
    , m_status(new QLabel(QStringLiteral(" ")))
    , m_percent(new QLabel(QStringLiteral("0 %")))
{
    setWindowTitle(vuvidovur::resources::LoadResourceString(captionId ? captionId : DefaultCaption));
    setModal(false);
    auto *group = new QGroupBox;
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_status);
    groupLayout->addWidget(m_percent);
    groupLayout->addWidget(m_bar);
    m_bar->setTextVisible(false);
    auto *cancel = new QPushButton(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &CDlgProgress::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

CDlgProgress::~CDlgProgress()
{
    ReleaseOwner();
}

bool CDlgProgress::Create(QWidget *parent)
{
    QWidget *owner = parent ? parent->window() : QApplication::activeWindow();
    // An owner that is already disabled is not remembered, so ReleaseOwner cannot enable a window
    // that something else had disabled.
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_disabledOwner = owner;
    }
    m_bar->setRange(m_lower, m_upper);
    m_position = m_lower;
    m_bar->setValue(m_position);
    setEnabled(true); // a child of a disabled owner would be disabled too
    show();
    return true;
}

void CDlgProgress::ReleaseOwner()
{
    // The QPointer turns null if the owner was destroyed first.
    if (m_disabledOwner)
        m_disabledOwner->setEnabled(true);
    m_disabledOwner = nullptr;
}

void CDlgProgress::SetStatus(const QString &text)
{
    m_status->setText(text);
}

void CDlgProgress::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_bar->setRange(lower, qMax(lower, upper));
}

void CDlgProgress::SetStep(int step)
{
    m_step = step;
}

int CDlgProgress::StepIt()
{
    QApplication::processEvents();
    const int previous = m_position;
    m_position += m_step;
    // QProgressBar ignores values outside its range, so the position, which may run past the end,
    // is clamped for the bar only.
    m_bar->setValue(qBound(m_bar->minimum(), m_position, m_bar->maximum()));
    const QString percent = ProgressPercentText(m_position, m_lower, m_upper);
    if (m_percent->text() != percent)
        m_percent->setText(percent);
    return previous;
}

bool CDlgProgress::CheckCancelButton()
{
    QApplication::processEvents();
    // Reading clears the flag, so a press is reported once and the caller has to act on that
    // answer.
    return std::exchange(m_cancelled, false);
}

QString CDlgProgress::StatusText() const
{
    return m_status->text();
}

QString CDlgProgress::PercentText() const
{
    return m_percent->text();
}

void CDlgProgress::reject()
{
    // The base class is not called, so the window stays open; closing it from the title bar
    // arrives here too.
    m_cancelled = true;
}

CProgressHolder::CProgressHolder() : m_dialog(std::make_unique<CDlgProgress>())
{
}

CProgressHolder::~CProgressHolder() = default;

void CProgressHolder::Start(int max, int step, const QString &text)
{
    StartOwned(nullptr, max, step, text);
}

void CProgressHolder::StartOwned(QWidget *view, int max, int step, const QString &text)
{
    m_dialog->SetRange(0, max);
    m_dialog->SetStep(step);
    m_dialog->SetStatus(text);
    m_dialog->Create(view);
}

bool CProgressHolder::Step(const QString &text)
{
    m_dialog->SetStatus(text);
    m_dialog->StepIt();
    // Asked after the step, so a click handled while stepping already counts for this answer.
    return !m_dialog->CheckCancelButton();
}

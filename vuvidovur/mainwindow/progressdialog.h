#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;

// The percentage a progress position shows: (position - lower) * 100 / (upper - lower), kept
// below 100 by the modulus unless it is exactly 100, followed by "%". An empty range counts as
// done: "100%" once the position reached it, "0%" before.
QString ProgressPercentText(int position, int lower, int upper);

// The modeless progress window of long loads and saves: a message, a bar with its percentage
// and a Cancel button that only raises a flag. While it is shown its owner window is disabled.
class CDlgProgress : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DefaultCaption = 59213;

    explicit CDlgProgress(int captionId = 0);
    ~CDlgProgress() override;

    // Shows the window with the top-level window of `parent` (or the application's active
    // window) as owner, which is disabled until the window goes.
    bool Create(QWidget *parent = nullptr);
    void SetStatus(const QString &text);
    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Lets waiting events through, advances the bar by one step and shows the percentage;
    // returns the previous position.
    int StepIt();
    // Lets waiting events through; whether Cancel was pressed since the last check.
    bool CheckCancelButton();

    QString StatusText() const;
    QString PercentText() const;
    int Position() const { return m_position; }

protected:
    void reject() override; // Cancel and Escape only raise the flag

private:
    void ReleaseOwner();

    QProgressBar *m_bar;
    QLabel *m_status;
    QLabel *m_percent;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_position = 0;
    bool m_cancelled = false;
    QPointer<QWidget> m_disabledOwner;
};

// Holds one progress window for the length of a long operation.
class CProgressHolder
{
public:
    CProgressHolder();
    ~CProgressHolder();

    // Range 0 to `max`; the owner is the application's window.
    void Start(int max, int step, const QString &text);
    // The same with `view` (the planning view) as parent.
    void StartOwned(QWidget *view, int max, int step, const QString &text);
    // Sets the message and steps the bar; false when Cancel was pressed since the last step.
    bool Step(const QString &text);

    CDlgProgress &Dialog() { return *m_dialog; }

private:
    std::unique_ptr<CDlgProgress> m_dialog;
};

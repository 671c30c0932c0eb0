#pragma once

#include <QString>

namespace vuvidovur::actions {

// What a planning action asks of the dispatcher and tells him. The program answers with its
// message boxes and wait cursor; tests answer from a script.
class ActionUi
{
public:
    // The icon of a message.
    enum Severity { Error = 0, Warning = 1, Information = 2, Question = 3 };

    virtual ~ActionUi() = default;
    // A question with Yes and No buttons; true when the answer is Yes.
    virtual bool Ask(const QString &text, Severity severity) = 0;
    // A message with an OK button.
    virtual void Tell(const QString &text, Severity severity) = 0;
    // The application's wait cursor on (true) or off.
    virtual void ShowWaitCursor(bool on) = 0;
    // The progress window of a move's overlap check and save: opened half-way with its
    // message, stepped to its end with another one, closed again.
    virtual void OpenProgress(const QString &text) = 0;
    virtual void StepProgress(const QString &text) = 0;
    virtual void CloseProgress() = 0;
};

// Sets a busy flag for its own life and clears it on every way out, an exception included. A
// scope inside another (an action run by a drop) leaves the flag set for the outer one.
class BusyScope
{
public:
    explicit BusyScope(int &flag) : m_flag(flag), m_outer(flag != 0) { m_flag = 1; }
    ~BusyScope() { m_flag = m_outer ? 1 : 0; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int &m_flag;
    bool m_outer;
};

// The wait cursor for the life of one command.
class WaitCursorScope
{
public:
    explicit WaitCursorScope(ActionUi &ui) : m_ui(ui) { m_ui.ShowWaitCursor(true); }
    ~WaitCursorScope() { m_ui.ShowWaitCursor(false); }
    WaitCursorScope(const WaitCursorScope &) = delete;
    WaitCursorScope &operator=(const WaitCursorScope &) = delete;

private:
    ActionUi &m_ui;
};

// The progress window for the life of one step of an action, closed on every way out.
class ProgressScope
{
public:
    ProgressScope(ActionUi &ui, const QString &text) : m_ui(ui) { m_ui.OpenProgress(text); }
    ~ProgressScope() { m_ui.CloseProgress(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    void Step(const QString &text) { m_ui.StepProgress(text); }

private:
    ActionUi &m_ui;
};

} // namespace vuvidovur::actions

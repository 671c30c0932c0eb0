#pragma once

#include "vuvidovur/actions/pasteactions.h"

#include <QString>

#include <optional>

class CMainFrame;
class PlanningCommands;
class QAction;
class QMenu;

// The transfer record on the system clipboard, where every board of the display reads it.
namespace clipboard {
// Puts the record on the clipboard under its view type's format; false, with the reason, when
// it cannot be written.
bool PutOnClipboard(const vuvidovur::records::CTransferData &record, QString &error);
// The record of a format the view type accepts. Nothing when the clipboard offers none (an
// empty `error`) or offers a record that cannot be read (with the reason).
std::optional<vuvidovur::records::CTransferData> ReadFromClipboard(int frameViewType, QString &error);
// True when the clipboard offers a format the view type accepts.
bool IsPasteAvailable(int frameViewType);
} // namespace clipboard

// Cut, Copy, Paste and Find of the main window: the Edit menu's entries and keys, and the
// action codes 10, 20 and 30 that the context menus of the chart and the queue run.
class ClipboardCommands
{
public:
    // Registers the action codes and completes the Edit menu (keys, Paste's state, Find).
    ClipboardCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document, PlanningCommands &planning,
                      QMenu &editMenu);

    // Cut and Copy run only while the active view enables them for its selection, from the
    // menu and from the keys alike.
    void OnCut() { CutOrCopy(true); }
    void OnCopy() { CutOrCopy(false); }
    void OnPaste();
    void OnFind();
    bool IsPasteAvailable() const;
    bool IsCutEnabled() const;
    bool IsCopyEnabled() const;
    // Asks the clipboard whether it holds a record this view type takes, for Paste's entry, its
    // button and its key. The frame calls it when the view type changes; the Edit menu's opening,
    // Paste's key and this board's Cut, Copy and Paste call it too.
    void UpdatePasteEntry();

    // The last Cut or Copy of this board, until the next one or a change of view type.
    int m_bCutMade = 0;
    int m_bCopyMade = 0;
    void ForgetLastCutOrCopy() { m_bCutMade = m_bCopyMade = 0; }

    // Find's "Order Activities": the activities of the order typed (view type 6), when the
    // order is among the queue's (searchQueue) or the chart's orders in view type 0, or in the
    // planning database in view type 2; else "Service Order was not found." and nothing changes.
    void ShowOrderActivities(const QString &orno, bool searchQueue);

    vuvidovur::actions::PasteActions &Paste() { return m_paste; }

private:
    void CutOrCopy(bool cut);
    bool IsListViewActive() const;
    vuvidovur::actions::PasteTarget TargetFor(const vuvidovur::records::CTransferData &record) const;
    // Shows on the chart and in the queue what a paste changed.
    void Show(const vuvidovur::actions::PasteResult &result);

    CMainFrame &m_frame;
    vuvidovur::database::CVuvidovurDoc &m_document;
    PlanningCommands &m_planning;
    vuvidovur::actions::PasteActions m_paste;
    QAction *m_pasteEntry = nullptr;
    // The clipboard's last answer: Paste's state is kept without asking the clipboard's owner
    // again (a wait on X11) whenever the selection or the focus moves.
    bool m_pasteAvailable = false;
};

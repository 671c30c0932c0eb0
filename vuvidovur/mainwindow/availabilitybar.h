#pragma once

#include "platform/core/oledatetime.h"

#include <QToolBar>

#include <array>

class QDateEdit;
class QLabel;
namespace ui {
class CCheckComboBox;
}
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// The availability bar: in the engineer views the availability types that count for the
// engineers' calendars (kept in the current settings, read at the next load), and in every
// view the period that the refreshes check, set by the timescale commands.
class CBarAvailability : public QToolBar
{
    Q_OBJECT
public:
    explicit CBarAvailability(QWidget *parent = nullptr);

    // The engineer views: the types of the document with the settings' checks.
    void Prepare(vuvidovur::database::CVuvidovurDoc &document);
    // The other views: no types.
    void HideTypes();
    // Checks exactly the types whose codes the settings' selection holds.
    void CheckSelectedAvailabilityTypes();
    // A changed check: the selection text into the current settings.
    void OnCloseUpAvailabilityType();

    // The period shown: from its first day at 00:00:00 to its last day at 23:59:59.
    void SetPeriod(const core::OleDateTime &from, const core::OleDateTime &to);
    void GetPeriod(core::OleDateTime &from, core::OleDateTime &to) const;
    void SetFrom(const core::OleDateTime &from);
    void SetTo(const core::OleDateTime &to);

    QDateEdit &FromPicker() { return *m_from; }
    QDateEdit &ToPicker() { return *m_to; }
    ui::CCheckComboBox &Types() { return *m_types; }
    QString LabelText() const;

    vuvidovur::database::CVuvidovurDoc *m_pDoc = nullptr;

private:
    void ResetControls();
    void FillAvailabilityTypes();

    QLabel *m_label;
    ui::CCheckComboBox *m_types;
    // The label, the combo and the separator after them: hidden together, so that the bar then
    // starts with the period.
    std::array<QAction *, 3> m_typesEntries{};
    QDateEdit *m_from;
    QDateEdit *m_to;
    // While the bar fills or restores its checks, they are not stored.
    bool m_bFilling = false;
};

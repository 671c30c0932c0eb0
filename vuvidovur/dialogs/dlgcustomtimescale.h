#pragma once

#include "platform/core/oledatetime.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

// "Custom Timescale": the units and display formats of the chart's two scales, the minor scale's
// ticks and count, and where the view starts. The opener fills the members before the dialog
// runs and reads them after OK; the dialog touches nothing else.
class CDlgCustomTimescale : public QDialog
{
    Q_OBJECT
public:
    // Shows a message of the string table (the program's message box by default).
    using MessageFunction = std::function<void(int stringId)>;

    explicit CDlgCustomTimescale(QWidget *parent = nullptr, MessageFunction showMessage = {});

    int m_nMajorUnit = 0;
    int m_nMajorFormat = 0; // -1: no format of the list chosen
    int m_nMinorUnit = 0;
    int m_nMinorFormat = 0;
    core::OleDateTime m_start; // the view start the opener stores
    core::OleDateTime m_date; // only its date counts
    core::OleDateTime m_time; // only its time of day counts
    QString m_strTicks;
    QString m_strCount;

    // Shows the members in the controls; run by showEvent the first time, or by a caller that
    // drives the dialog without showing it.
    void OnInitDialog();

    QComboBox &MajorUnitBox() { return *m_majorUnit; }
    QComboBox &MajorFormatBox() { return *m_majorFormat; }
    QComboBox &MinorUnitBox() { return *m_minorUnit; }
    QComboBox &MinorFormatBox() { return *m_minorFormat; }
    QDateEdit &DatePicker() { return *m_datePicker; }
    QTimeEdit &TimePicker() { return *m_timePicker; }
    QLineEdit &TicksBox() { return *m_ticks; }
    QLineEdit &CountBox() { return *m_count; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnMajorUnitChange(int unit);
    void OnMinorUnitChange(int unit);
    void OnStartChange();
    void ShowCurrentScales();
    static void FillUnitList(QComboBox &box);
    static void FillFormatList(QComboBox &box, int unit);
    static int TypedFormat(const QComboBox &box);

    MessageFunction m_showMessage;
    bool m_bInitialised = false;
    QComboBox *m_majorUnit;
    QComboBox *m_majorFormat;
    QComboBox *m_minorUnit;
    QComboBox *m_minorFormat;
    QDateEdit *m_datePicker;
    QTimeEdit *m_timePicker;
    QLineEdit *m_ticks;
    QLineEdit *m_count;
};

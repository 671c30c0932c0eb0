#pragma once

#include "platform/gantt/ganttcontrol.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/barlooks.h"
#include "vuvidovur/board/chartsource.h"
#include "vuvidovur/board/timescalesetup.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/intervals.h"

#include <QHash>

#include <vector>

namespace vuvidovur::board {

// The planning board's Gantt chart: rows of engineers, configurations or objects, and one bar per
// order, activity (assignment line) or planned activity, each with a style of its own whose looks
// follow the record and the settings. Rows and bars are found again by the texts they carry.
class CPlanningGantt : public gantt::GanttControl
{
    Q_OBJECT

public:
    explicit CPlanningGantt(ChartSource &source, QWidget *parent = nullptr);

    // Empties the bars (and, when `clearRows`, the rows and calendar periods) and defines the
    // shading style 1. Descriptions read from the database are read again after this.
    void ClearChart(const QString &caption, bool clearRows);

    // Writes a timescale set-up into the chart.
    void ApplyTimescale(const TimescaleSetup &setup);

    // Rows. Every adder appends a row and makes it the current row.
    void AddEngineerRow(const records::EmployeeRec &engineer);
    void AddConfigurationRow(const records::ConfigurationRec &configuration);
    void AddObjectRow(const records::ObjectRec &object);
    void AddTextRow(const QString &text, const QString &key);
    qint16 FindRowByKey(const QString &code) const;
    qint16 FindConfigurationRow(const records::ConfigurationRec &configuration) const;
    qint16 FindObjectRow(const records::ObjectRec &object) const;
    qint16 GetRowCount() const { return m_nRowCount; }
    qint16 CurrentRow() const { return m_nCurrentRow; }
    void SetCurrentRow(qint16 row) { m_nCurrentRow = row; }
    // The readers write the row's texts into the record; a row that does not exist reads as
    // empty texts.
    void GetRowColumns(qint16 row, records::EmployeeRec &engineer) const;
    void GetRowConfiguration(qint16 row, records::ConfigurationRec &configuration) const;
    void GetRowObject(qint16 row, records::ObjectRec &object) const;

    // Bars. Each adder returns the new bar, or -1 when the record has no bar (no planned start);
    // then nothing is added or counted.
    qint16 AddOrderBar(const records::ServiceOrderRec &order) { return InsertOrderBar(m_nCurrentRow, order); }
    qint16 InsertOrderBar(qint16 row, const records::ServiceOrderRec &order);
    qint16 AddActivityBar(const records::ActivityRec &activity) { return InsertActivityBar(m_nCurrentRow, activity); }
    qint16 InsertActivityBar(qint16 row, const records::ActivityRec &activity);
    qint16 AddPlannedActivityBar(const records::PlannedActivityRec &plannedActivity);
    qint16 LastBar() const { return m_nLastBar; }
    qint16 LastStyle() const { return m_nLastStyle; }
    // Removes a bar; its style is used again by a later bar.
    void DeleteBar(qint16 bar);

    // New looks into an existing bar's style after its record changed (the caption stays).
    void UpdateOrderBar(qint16 bar, const records::ServiceOrderRec &order);
    void UpdateActivityBar(qint16 bar, const records::ActivityRec &activity);
    void UpdatePlannedActivityBar(qint16 bar, const records::PlannedActivityRec &plannedActivity);

    // Reading a bar back into its record: from the chart list when the record is there, with the
    // bar's (possibly moved) times written into the fields it was drawn from.
    void GetOrderFromBar(qint16 bar, records::ServiceOrderRec &order);
    void GetActivityFromBar(qint16 bar, records::ActivityRec &activity);
    void GetPlannedActivityFromBar(qint16 bar, records::PlannedActivityRec &plannedActivity);
    qint16 FindOrderBarOnRow(qint16 row, const records::ServiceOrderRec &order) const;
    qint16 FindActivityBarOnRow(qint16 row, const records::ActivityRec &activity) const;
    // The other bars of the bar's order (or order activity), in index order, any row.
    const std::vector<qint16> &FindOtherBarsOfOrder(qint16 bar);
    const std::vector<qint16> &FindOtherBarsOfActivity(qint16 bar);
    const std::vector<qint16> &FoundBars() const { return m_foundBars; }
    // Whether the bar overlaps another bar of its row; `text` then names that bar's key 1.
    bool CheckOverlap(qint16 bar, QString &text) const;

    // Stacking: overlapping bars of a row share the row's band.
    void StackBars(const records::CSpanLevelList &spans, bool reset);
    void RestackRows(qint16 sourceRow, qint16 targetRow);

private:
    LookContext Looks() const;
    DescriptionLookup Descriptions();
    qint16 AddRow(const QString &text1, const QString &key, const QString &text3, const QString &text4,
                  const QString &text5);
    qint16 AddBarOnRow(qint16 row, const BarTimes &times, const QString &caption, const BarKeys &keys,
                       const BarLook &look, qint32 textColor);
    qint16 TakeStyle();
    void DefineStyle(qint16 style, const QString &caption, const BarLook &look, qint32 textColor);
    void WriteLooks(qint16 bar, const BarLook &look, bool bodyColor, bool markColors);
    void SetBand(qint16 style, qint16 height, qint16 top);
    std::vector<records::SpanRec> RowSpans(qint16 row) const;
    void RestackRow(qint16 row);
    BarTimes ReadBarTimes(qint16 bar) const;
    const std::vector<qint16> &CollectOtherBars(qint16 bar, bool sameActivity);
    // The first bar of the row whose order number (trailing blanks cut) is `orno` and that `matches`.
    template <typename Matches>
    qint16 FirstBarOnRow(qint16 row, const QString &orno, Matches matches) const;

    ChartSource &m_source;
    qint16 m_nRowCount = 0;
    qint16 m_nCurrentRow = 0;
    qint16 m_nBarCount = 0;
    qint16 m_nLastBar = 0;
    qint16 m_nLastStyle = 1;
    int m_nStyleCount = 2;
    std::vector<qint16> m_freeStyles;
    std::vector<qint16> m_foundBars;
    // Descriptions read from the database during one load, by kind and key.
    QHash<QString, QString> m_descriptions;
};

} // namespace vuvidovur::board

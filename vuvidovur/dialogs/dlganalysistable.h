#pragma once

#include "vuvidovur/dialogs/analysistables.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

// A result table of the capacity analyses: the rows and columns that its owner built, and
// copying them to the clipboard as tab-separated text (button or Ctrl+C), all rows or only the
// totals at the top.
class CDlgAnalysisTable : public QDialog
{
    Q_OBJECT
public:
    QTableWidget &List() { return *m_list; }
    QCheckBox &CopyTotalsOnlyBox() { return *m_copyTotalsOnly; }
    QPushButton &CopyButton() { return *m_copyButton; }
    QPushButton &CloseButton() { return *m_closeButton; }
    const vuvidovur::dialogs::AnalysisTable &Table() const { return m_table; }

    // Puts the table (all rows, or the totals when "copy totals" is checked) on the clipboard.
    void OnCopy();

    int m_bCopyTotalsOnly = 0;

protected:
    CDlgAnalysisTable(const QString &caption, const QString &copyTotalsText, const QString &closeText);
    // Shows the table; `columnWidths` in pixels from column 0 on, the last repeated.
    void FillList(vuvidovur::dialogs::AnalysisTable table, const QList<int> &columnWidths);
    // The rows that "copy totals" copies.
    virtual int TotalRows() const = 0;

private:
    vuvidovur::dialogs::AnalysisTable m_table;
    QTableWidget *m_list;
    QCheckBox *m_copyTotalsOnly;
    QPushButton *m_copyButton;
    QPushButton *m_closeButton;
};

// "Capacity Details by Engineer and Availability Type": the available hours of the last
// Calculate per engineer and type.
class CDlgCapacityDetails : public CDlgAnalysisTable
{
    Q_OBJECT
public:
    explicit CDlgCapacityDetails(const vuvidovur::records::CCapacityLineList &lines);

    vuvidovur::records::CCapacityLineList m_lines;

protected:
    int TotalRows() const override { return vuvidovur::dialogs::kDetailsTotalRows; }
};

// "Weekly Analysis": available hours per engineer, type and week, the required work and travel
// per week and the gap between them.
class CDlgWeeklyAnalysis : public CDlgAnalysisTable
{
    Q_OBJECT
public:
    explicit CDlgWeeklyAnalysis(const vuvidovur::dialogs::WeeklyFigures &figures);

    vuvidovur::dialogs::WeeklyFigures m_figures;

protected:
    int TotalRows() const override { return vuvidovur::dialogs::WeeklySummaryRows(Table()); }
};

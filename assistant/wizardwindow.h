#pragma once

#include "assistant/request.h"

#include <QDialog>
#include <QList>

class QTreeWidget;

namespace assistant {

// One line of the engine's report of a run.
struct ReportLine
{
    bool placed = false;
    QString order;
    QString line;
    QString engineer;
    QString start;
    QString finish;
    QString reason;

    static QList<ReportLine> parse(const QString &report);
};

// The wizard's window: what the run placed, where and when, and what it left and why.
class WizardWindow : public QDialog
{
    Q_OBJECT
public:
    WizardWindow(ScheduleType type, const QList<ReportLine> &lines, QWidget *parent = nullptr);

    QTreeWidget *outcomes() const { return m_outcomes; }

private:
    QTreeWidget *m_outcomes;
};

} // namespace assistant

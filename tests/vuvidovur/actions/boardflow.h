#pragma once

// The planning actions on the main window's real chart and queue: the scenario of ActionFlow
// with a frame over its document, its engineers as chart rows, and the board's own message
// boxes answered from a script.

#include "actionflow.h"

#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/queuelayouts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace actionflow {

// Answers the board's modal message boxes while a test drives the widgets: each question
// with the next scripted answer (Yes when none is left), each message with its only button.
// What the boxes said is kept.
class MessageBoxAnswerer : public QObject
{
public:
    MessageBoxAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerOpenBox(); });
        m_timer.start();
    }

    QList<bool> answers;
    QStringList shown;
    // Runs with each box before it is answered.
    std::function<void(QMessageBox &)> onBox;

private:
    void AnswerOpenBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown << box->text();
        if (onBox)
            onBox(*box);
        if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
            const bool answer = answers.isEmpty() ? true : answers.takeFirst();
            (answer ? yes : box->button(QMessageBox::No))->click();
        } else {
            box->buttons().first()->click();
        }
    }

    QTimer m_timer;
};

class BoardFlow : public ActionFlow
{
protected:
    void SetUp() override
    {
        ActionFlow::SetUp();
        if (!doc)
            return;
        frame = std::make_unique<CMainFrame>(*doc);
        frame->m_nViewType = CMainFrame::OrdersByEngineer;
        for (const QString &code : {A, B, C}) {
            EmployeeRec engineer;
            engineer.emno = code;
            gantt().AddEngineerRow(engineer);
        }
        frame->ListView().BuildOrderColumns();
    }
    void TearDown() override
    {
        frame.reset();
        ActionFlow::TearDown();
    }

    vuvidovur::board::CVuvidovurView &view() { return frame->PlanningView(); }
    vuvidovur::board::CPlanningGantt &gantt() { return frame->PlanningView().Gantt(); }
    CListCtrlView &queue() { return frame->ListView(); }
    qint16 RowOf(const QString &engineer) { return gantt().FindRowByKey(engineer); }
    qint16 PutOnChart(const ServiceOrderRec &order, const QString &engineer)
    {
        doc->m_ganttOrders.Add(order);
        return gantt().InsertOrderBar(RowOf(engineer), order);
    }
    qint16 PutOnChart(const ServiceOrderRec &order) { return PutOnChart(order, A); }
    // An activity's assignment line on its engineer's row.
    qint16 PutOnChart(const ActivityRec &line)
    {
        doc->m_ganttActivities.Add(line);
        return gantt().InsertActivityBar(RowOf(line.assignmentEmno), line);
    }
    // The chart and the queue show another view type's rows and bars from now on.
    void SetViewType(int viewType)
    {
        frame->m_nViewType = viewType;
        view().State().viewType = viewType;
        if (viewType == CMainFrame::ActivitiesByEngineer || viewType == CMainFrame::ActivitiesByOrder)
            queue().BuildActivityColumns();
    }
    void PutInQueue(const ServiceOrderRec &order)
    {
        doc->m_queueOrders.Add(order);
        queue().InsertOrderItem(queue().GetItemCount(), order);
    }
    QStringList QueueOrders()
    {
        QStringList ornos;
        for (int row = 0; row < queue().GetItemCount(); ++row)
            ornos << queue().CellText(row, queuelayouts::OrderNumberColumn);
        return ornos;
    }
    qint16 BarOf(const QString &orno, const QString &engineer)
    {
        ServiceOrderRec order;
        order.orno = orno;
        return gantt().FindOrderBarOnRow(RowOf(engineer), order);
    }
    QString StartOf(qint16 bar) { return ClockOf(gantt().BarStart(bar)); }
    QString FinishOf(qint16 bar) { return ClockOf(gantt().BarFinish(bar)); }
    static QString ClockOf(const QString &chartText)
    {
        return vuvidovur::board::ChartTimeFromText(chartText).toLocal().toString(QStringLiteral("HH:mm:ss"));
    }

    // The chart shows the scenario's day in the Today timescale with a time grid, on a shown
    // frame, so that the widgets map points between them.
    void ShowTheDay(int gridCode)
    {
        doc->m_settings.grid = gridCode;
        view().State().viewType = frame->m_nViewType;
        gantt().ApplyGridInterval();
        view().SetTimescale(0, At(0, 0).toLocal().date());
        frame->resize(1400, 900);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
    }
    // A point of the chart: the middle of an engineer's row at a time of the scenario's day.
    QPoint ChartPoint(const QString &engineer, int hour, int minute, int second = 0)
    {
        const gantt::ChartLayout &layout = gantt().layout();
        const QRectF band = layout.bandRect(RowOf(engineer));
        const QDateTime local = At(hour, minute).toLocal().addSecs(second);
        const double x = layout.xOf(gantt::toGanttTime(local.date(), local.time()));
        return QPoint(int(std::lround(x)), int(band.center().y()));
    }
    // A point in the middle of a queue row, in the chart's coordinates; below the last row for -1.
    QPoint QueuePointInChart(int row)
    {
        QTableWidget &list = queue().List();
        QPoint inList;
        if (row >= 0) {
            inList = list.visualRect(list.model()->index(row, 0)).center();
        } else {
            inList = QPoint(20, list.viewport()->height() - 5);
        }
        return gantt().mapFromGlobal(list.viewport()->mapToGlobal(inList));
    }

    std::unique_ptr<CMainFrame> frame;
    MessageBoxAnswerer boxes;
};

} // namespace actionflow

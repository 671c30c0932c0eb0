#pragma once

// The planning actions on the main window's real chart and queue: the scenario of ActionFlow
// with a frame over its document, its engineers as chart rows, and the board's own message
// boxes answered from a script.

#include "actionflow.h"

#include "tests/fixtures/board/queuetable.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/queuedrag.h"
#include "vuvidovur/mainwindow/queuelayouts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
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
    // As ShowTheDay, the Today timescale from 07:00 to 19:00: every minute of it has a pixel.
    void ShowTheWorkingDay(int gridCode)
    {
        doc->m_settings.uset = 1;
        doc->m_settings.tost = core::OleDateTime(7.0 / 24);
        doc->m_settings.toet = core::OleDateTime(19.0 / 24);
        ShowTheDay(gridCode);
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
    // The point of a row whose time the chart reads as the minute given, as the dispatcher finds
    // it by pointing: the pixel nearest the minute that the chart shows at it.
    QPoint PointAtMinute(qint16 row, int hour, int minute)
    {
        const gantt::ChartLayout &layout = gantt().layout();
        const QDateTime local = At(hour, minute).toLocal();
        const int x = int(std::lround(layout.xOf(gantt::toGanttTime(local.date(), local.time()))));
        const int y = int(layout.bandRect(row).center().y());
        for (const int dx : {0, -1, 1, -2, 2, -3, 3}) {
            if (vuvidovur::board::ChartTimeFromText(gantt().DateAtPoint(x + dx, y)).toLocal() == local)
                return QPoint(x + dx, y);
        }
        ADD_FAILURE() << "no pixel of row " << row << " shows " << hour << ":" << minute;
        return QPoint(x, y);
    }
    // A click on a row of the chart, away from its bars, at a minute of the scenario's day.
    void ClickRowAt(qint16 row, int hour, int minute)
    {
        QTest::mouseClick(&gantt(), Qt::LeftButton, {}, PointAtMinute(row, hour, minute));
    }
    // The queue's drag, started with the mouse on a row; what it carries is kept for the drop.
    // Qt's own drag loop (QDrag::exec) cannot be driven from a test: the drag's start is caught.
    std::unique_ptr<QMimeData> StartQueueDrag(int row)
    {
        std::unique_ptr<QMimeData> dragged;
        frame->findChild<QueueDrag *>()->SetDragRunner([&](QDrag &started) {
            dragged = std::make_unique<QMimeData>();
            for (const QString &format : started.mimeData()->formats())
                dragged->setData(format, started.mimeData()->data(format));
        });
        QTableView &list = vtxtest::QueueTable(queue());
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(list.viewport(), at + QPoint(0, 30));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at + QPoint(0, 30));
        return dragged;
    }
    // What Qt's drag loop sends to the widget under the cursor: enter, a move, and the drop.
    static void DeliverDrop(QWidget &target, QPoint at, const QMimeData &data, QString *statusDuringMove = nullptr,
                            QStatusBar *status = nullptr)
    {
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &move);
        if (statusDuringMove && status)
            *statusDuringMove = status->currentMessage();
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &drop);
    }
    // A point in the middle of a queue row, in the chart's coordinates; below the last row for -1.
    QPoint QueuePointInChart(int row)
    {
        QTableView &list = vtxtest::QueueTable(queue());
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

#include "vuvidovur/mainwindow/mainframe.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/listctrlview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace {

const char *const kViewNames[CMainFrame::ViewTypeCount] = {
    "Service Orders by Engineer",      "Service Orders by Configuration", "Activities by Engineer",
    "Activities by Objects",           "Planned Activities by Configuration",
    "Planned Activities by Objects",   "Activities by Order",
};

} // namespace

QWidget *CreatePlanningView(CVuvidovurDoc &, CMainFrame &, QWidget *parent)
{
    auto *view = new QLabel(QObject::tr("Planning chart"), parent);
    view->setObjectName(QStringLiteral("planningView"));
    view->setAlignment(Qt::AlignCenter);
    view->setAutoFillBackground(true);
    view->setBackgroundRole(QPalette::Base);
    return view;
}

CMainFrame::CMainFrame(CVuvidovurDoc &document, QWidget *parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_splitter(new QSplitter(Qt::Vertical, this))
{
    m_planningView = CreatePlanningView(document, *this, m_splitter);
    m_listView = new CListCtrlView(document, m_splitter);
    m_splitter->addWidget(m_planningView);
    m_splitter->addWidget(m_listView);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    setCentralWidget(m_splitter);
    CreateMenusAndToolbar();
    CreateStatusPanes();
    UpdateTitle();
}

void CMainFrame::CreateMenusAndToolbar()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence::Quit);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    QToolBar *toolbar = addToolBar(tr("Standard"));
    toolbar->setObjectName(QStringLiteral("standardToolbar"));
    m_viewGroup = new QActionGroup(this);
    for (int type = 0; type < ViewTypeCount; ++type) {
        QAction *action = view->addAction(tr(kViewNames[type]));
        action->setCheckable(true);
        action->setData(type);
        m_viewGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, type] { LoadView(type); });
        m_viewActions[type] = action;
    }
    view->addSeparator();
    QAction *reload = view->addAction(tr("&Reload"), this, &CMainFrame::Reload);
    reload->setShortcut(Qt::Key_F5);
    reload->setObjectName(QStringLiteral("reloadAction"));
    for (QAction *action : m_viewActions)
        toolbar->addAction(action);
    toolbar->addSeparator();
    toolbar->addAction(reload);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("About Ostrel Tarvex"));
}

void CMainFrame::CreateStatusPanes()
{
    for (QLabel *&pane : m_panes) {
        pane = new QLabel(this);
        statusBar()->addPermanentWidget(pane);
    }
    m_panes[0]->setText(m_document.m_strErpHost);
    m_panes[1]->setText(m_document.m_connection.login + u'@' + m_document.m_connection.dsn);
    m_panes[2]->setText(m_document.m_settings.seco);
}

QString CMainFrame::StatusPaneText(int pane) const
{
    return m_panes.at(pane)->text();
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(QStringLiteral("Vuvidovur - %1").arg(tr(kViewNames[m_nViewType])));
}

bool CMainFrame::HasQueue(int viewType)
{
    return viewType == OrdersByEngineer || viewType == ActivitiesByEngineer || viewType == ActivitiesByOrder;
}

void CMainFrame::LoadView(int viewType)
{
    if (viewType < 0 || viewType >= ViewTypeCount)
        return;
    m_nViewType = viewType;
    m_viewActions[viewType]->setChecked(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    switch (viewType) {
    case OrdersByEngineer:
        m_document.LoadOrdersByEngineer();
        break;
    case OrdersByConfiguration:
        m_document.LoadOrdersByConfiguration();
        break;
    case ActivitiesByEngineer:
    case ActivitiesByOrder:
        m_document.LoadActivitiesByEngineer({viewType, m_strActivityViewOrder});
        break;
    case ActivitiesByObjects:
        m_document.LoadActivitiesByObjects();
        break;
    case PlansByConfiguration:
        m_document.LoadPlansByConfiguration();
        break;
    case PlansByObjects:
        m_document.LoadPlansByObjects();
        break;
    }
    if (viewType == OrdersByEngineer) {
        m_listView->BuildOrderColumns();
        m_listView->FillOrders();
    } else if (HasQueue(viewType)) {
        m_listView->BuildActivityColumns();
        m_listView->FillActivities();
    } else {
        m_listView->ClearList();
    }
    m_listView->setVisible(HasQueue(viewType));
    m_planningView->setVisible(true);
    QApplication::restoreOverrideCursor();
    UpdateTitle();
}

void CMainFrame::Reload()
{
    m_document.LoadReferenceData();
    LoadView(m_nViewType);
}

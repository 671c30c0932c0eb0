#pragma once

#include <QMainWindow>
#include <QString>

#include <array>

class CListCtrlView;
class CVuvidovurDoc;
class QAction;
class QActionGroup;
class QLabel;
class QSplitter;

// The planning board's main window: menus, toolbar and status panes over a two-row splitter,
// the planning chart above and the unassigned queue below.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // The view types.
    enum ViewType {
        OrdersByEngineer = 0,
        OrdersByConfiguration = 1,
        ActivitiesByEngineer = 2,
        ActivitiesByObjects = 3,
        PlansByConfiguration = 4,
        PlansByObjects = 5,
        ActivitiesByOrder = 6,
    };
    static constexpr int ViewTypeCount = 7;

    explicit CMainFrame(CVuvidovurDoc &document, QWidget *parent = nullptr);

    // Loads the document's data of the view type and shows it: the queue row only in the
    // views that have an unassigned queue.
    void LoadView(int viewType);
    // Reloads the view shown (F5).
    void Reload();

    int m_nViewType = OrdersByEngineer;
    QString m_strActivityViewOrder;

    CListCtrlView &ListView() { return *m_listView; }
    QWidget &PlanningView() { return *m_planningView; }
    QSplitter &Splitter() { return *m_splitter; }
    QAction &ViewAction(int viewType) { return *m_viewActions[viewType]; }
    QString StatusPaneText(int pane) const;

    static bool HasQueue(int viewType);

private:
    void CreateMenusAndToolbar();
    void CreateStatusPanes();
    void UpdateTitle();

    CVuvidovurDoc &m_document;
    QSplitter *m_splitter;
    QWidget *m_planningView;
    CListCtrlView *m_listView;
    std::array<QAction *, ViewTypeCount> m_viewActions{};
    QActionGroup *m_viewGroup = nullptr;
    std::array<QLabel *, 3> m_panes{};
};

// The planning chart of the upper row.
QWidget *CreatePlanningView(CVuvidovurDoc &document, CMainFrame &frame, QWidget *parent);

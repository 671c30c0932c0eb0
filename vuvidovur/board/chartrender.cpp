// Draws every view type of a planning database offscreen into PNG files, as the planning board
// shows it in the week of a given day:
//   VuvidovurChartRender --database FILE --today YYYY-MM-DD --out FOLDER [--width N] [--height N]
// The files are board-view-0.png ... board-view-6.png.

#include "vuvidovur/board/renderdocument.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <set>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
namespace board = vuvidovur::board;

namespace {

// Planned activities lie weeks ahead: their views show the month, the others the week.
board::TimescaleCode TimescaleOf(int viewType)
{
    const bool plans = viewType == board::kViewPlansByConfiguration || viewType == board::kViewPlansByObject;
    return plans ? board::TimescaleCode::Month : board::TimescaleCode::Week;
}

bool ShowsObjectRows(int viewType)
{
    return viewType == board::kViewActivitiesByObject || viewType == board::kViewPlansByObject;
}

// Scrolls the rows so that the first row with a bar in the visible range is on top (of the
// order's bars alone when an order is given). The object views have a handful of rows and keep
// them all in sight.
void ShowFirstRowWithABar(board::CPlanningGantt &chart, int viewType, const QString &order)
{
    if (ShowsObjectRows(viewType))
        return;
    const double first = board::ChartTimeFromText(chart.FirstVisibleDate(0)).days();
    const double last = board::ChartTimeFromText(chart.LastVisibleDate(0)).days();
    qint16 top = -1;
    for (qint16 bar = 0; bar < chart.BarCount(); ++bar) {
        const double start = board::ChartTimeFromText(chart.BarStart(bar)).days();
        const qint16 row = chart.BarRow(bar);
        const bool counts = order.isEmpty() || chart.BarKey1(bar) == order;
        if (counts && start >= first && start <= last && (top < 0 || row < top))
            top = row;
    }
    chart.SetTopRow(std::max<qint16>(top, 0));
}

// The order the Activities by Order picture shows, as a dispatcher would pick it from the
// activities of the week: the one with the most activities starting in it.
QString BusiestOrderOfTheWeek(const CActivityList &activities, const QDate &today)
{
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    std::map<QString, int> counts;
    for (const ActivityRec &activity : activities) {
        const QDate day = activity.pstm.toLocal().date();
        if (day >= sunday && day < sunday.addDays(7))
            ++counts[activity.orno];
    }
    const auto busiest = std::max_element(counts.begin(), counts.end(),
                                          [](const auto &a, const auto &b) { return a.second < b.second; });
    return busiest == counts.end() ? QString() : busiest->first;
}

// The configuration the object pictures show: the one whose planned activities in the window
// lie on the most objects.
QString ConfigurationWithTheMostPlannedObjects(const CPlannedActivityList &plans)
{
    std::map<QString, std::set<std::pair<QString, qint32>>> objects;
    for (const PlannedActivityRec &plan : plans)
        objects[plan.ccfg].insert({plan.crob, plan.oseq});
    const auto most = std::max_element(objects.begin(), objects.end(),
                                       [](const auto &a, const auto &b) { return a.second.size() < b.second.size(); });
    return most == objects.end() ? QString() : most->first;
}

// Activities by Order fits the timescale to the order's span, as the board does on entering it.
board::TimescaleCode EnterOrderTimescale(CVuvidovurDoc &document, board::BoardState &state)
{
    ServiceOrderRec order;
    order.orno = state.activitiesOrder;
    if (order.orno.isEmpty() || !document.m_db.GetOrder(order))
        return board::TimescaleCode::Week;
    const std::optional<board::CustomTimescale> span = board::TimescaleForOrderSpan(order.pstm, order.pftm);
    if (!span)
        return board::TimescaleCode::Week;
    state.customTimescale = *span;
    return board::TimescaleCode::Custom;
}

class NoProgress : public board::LoadProgress
{
public:
    void Start(int, const QString &) override { }
    bool Step(const QString &) override { return true; }
};

void LoadView(CVuvidovurDoc &document, board::BoardState &state, int viewType)
{
    state.viewType = viewType;
    switch (viewType) {
    case board::kViewOrdersByEngineer: document.LoadOrdersByEngineer(); break;
    case board::kViewOrdersByConfiguration: document.LoadOrdersByConfiguration(); break;
    case board::kViewActivitiesByEngineer: document.LoadActivitiesByEngineer({}); break;
    case board::kViewActivitiesByObject: document.LoadActivitiesByObjects(); break;
    case board::kViewPlansByConfiguration: document.LoadPlansByConfiguration(); break;
    case board::kViewPlansByObject: document.LoadPlansByObjects(); break;
    case board::kViewActivitiesByOrder: document.LoadActivitiesByEngineer({viewType, state.activitiesOrder}); break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption databaseOption("database", "The planning database (SQLite file).", "FILE");
    const QCommandLineOption todayOption("today", "The day whose week is shown.", "YYYY-MM-DD");
    const QCommandLineOption outOption("out", "The folder the pictures go to.", "FOLDER");
    const QCommandLineOption widthOption("width", "Picture width.", "N", "1400");
    const QCommandLineOption heightOption("height", "Picture height.", "N", "520");
    parser.addOptions({databaseOption, todayOption, outOption, widthOption, heightOption});
    parser.process(application);
    QTextStream err(stderr);
    const QDate today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
    const QString database = parser.value(databaseOption);
    if (database.isEmpty() || !QFileInfo::exists(database) || !today.isValid() || !parser.isSet(outOption)) {
        err << "VuvidovurChartRender: --database names an existing file, --today a date, --out a folder\n";
        return 1;
    }
    QDir out(parser.value(outOption));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "VuvidovurChartRender: cannot make " << out.path() << "\n";
        return 1;
    }

    CVuvidovurDoc document;
    QString error;
    if (!board::OpenRenderDocument(document, database, today, error)) {
        err << "VuvidovurChartRender: " << error << "\n";
        return 1;
    }
    UserSettingsRec &settings = document.m_settings;
    document.ReloadConfigurations();
    if (!document.m_configurations.IsEmpty())
        document.m_currentConfiguration = *document.m_configurations.begin();

    // The demo shows holidays apart from working time.
    settings.cavb = QStringLiteral("\x01"
                                   "HOLI"
                                   "\x02")
                    + QString::number(SettingsColor(250, 200, 200)) + QStringLiteral("\x01");
    // The object views show the settings' configuration, else the one with the most objects
    // under maintenance.
    document.LoadPlansByConfiguration();
    const QString shownConfiguration = settings.cfse.trimmed().isEmpty()
                                           ? ConfigurationWithTheMostPlannedObjects(document.m_plannedActivities)
                                           : settings.cfse.trimmed();
    for (const ConfigurationRec &configuration : document.m_configurations) {
        if (configuration.ccfg == shownConfiguration || document.m_currentConfiguration.ccfg.isEmpty())
            document.m_currentConfiguration = configuration;
    }

    board::CVuvidovurView view(nullptr, &document);
    view.SetProgressFactory([](QWidget *) { return std::make_unique<NoProgress>(); });
    view.resize(parser.value(widthOption).toInt(), parser.value(heightOption).toInt());
    board::BoardState &state = view.State();
    for (int viewType = board::kViewOrdersByEngineer; viewType <= board::kViewActivitiesByOrder; ++viewType) {
        LoadView(document, state, viewType);
        view.SetColumns();
        view.Fill();
        const board::TimescaleCode timescale =
            viewType == board::kViewActivitiesByOrder ? EnterOrderTimescale(document, state) : TimescaleOf(viewType);
        view.SetTimescale(int(timescale), today);
        view.ShadeNonAvailability();
        ShowFirstRowWithABar(view.Gantt(), viewType, state.activitiesOrder);
        if (viewType == board::kViewActivitiesByEngineer)
            state.activitiesOrder = BusiestOrderOfTheWeek(document.m_ganttActivities, today);
        const QString file = out.filePath(QStringLiteral("board-view-%1.png").arg(viewType));
        if (!view.grab().toImage().save(file)) {
            err << "VuvidovurChartRender: cannot write " << file << "\n";
            return 1;
        }
        QTextStream(stdout) << file << ": " << view.Gantt().GetRowCount() << " rows, " << view.Gantt().BarCount()
                            << " bars\n";
    }
    return 0;
}

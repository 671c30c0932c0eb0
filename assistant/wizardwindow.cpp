/*
 * Turns the engine's report text into rows and shows them in a dialog. ReportLine::parse splits
 * the text into values, and the window counts the placed ones for its summary and lists each line
 * in a table with one column per field. The rows are filled once, in the constructor, from lines
 * that are already parsed.
 */
#include "assistant/wizardwindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace assistant {
namespace {

QString typeTitle(ScheduleType type)
{
    switch (type) {
    case ScheduleType::BestEngineerForActivity: return QStringLiteral("Best engineer for an activity");
    case ScheduleType::BestEngineerForOrder: return QStringLiteral("Best engineer for a service order");
    case ScheduleType::BestActivityForEngineer: return QStringLiteral("Best activity for an engineer");
    case ScheduleType::BestOrderForEngineer: return QStringLiteral("Best service order for an engineer");
    case ScheduleType::GlobalOrders: return QStringLiteral("Global schedule of service orders");
    case ScheduleType::GlobalActivities: return QStringLiteral("Global schedule of activities");
    }
    // Reached only for a value outside the enumerators. As the switch has no default case, a
    // compiler can warn when a new type is not handled.
    return {};
}

} // namespace

QList<ReportLine> ReportLine::parse(const QString &report)
{
    QList<ReportLine> lines;
    for (const QString &text : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList f = text.split(QLatin1Char('\t'));
        // Short lines are padded so that the indexing below stays in range: a line with three
        // fields gets four empty ones. Fields past the seventh are ignored.
        while (f.size() < 7)
            f << QString();
        lines.push_back({f[0] == QLatin1String("1"), f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return lines;
}

WizardWindow::WizardWindow(ScheduleType type, const QList<ReportLine> &lines, QWidget *parent)
    : QDialog(parent)
    , m_outcomes(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("Tarvex Assistant - ") + typeTitle(type));
    const auto placed = std::count_if(lines.cbegin(), lines.cend(), [](const ReportLine &l) { return l.placed; });
    auto *summary = new QLabel(QStringLiteral("%1 of %2 placed").arg(placed).arg(lines.size()), this);

    m_outcomes->setRootIsDecorated(false);
    m_outcomes->setHeaderLabels({QStringLiteral("Outcome"), QStringLiteral("Order"), QStringLiteral("Line"),
                                 QStringLiteral("Engineer"), QStringLiteral("Start"), QStringLiteral("Finish"),
                                 QStringLiteral("Reason")});
    for (const ReportLine &line : lines) {
        auto *item = new QTreeWidgetItem(m_outcomes,
                                         {line.placed ? QStringLiteral("Placed") : QStringLiteral("Not placed"),
                                          line.order, line.line, line.engineer, line.start, line.finish, line.reason});
        // The flag is kept as data beside the display text, so code can read the outcome without
        // comparing labels.
        item->setData(0, Qt::UserRole, line.placed);
    }
    m_outcomes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role and so emits rejected; linking that to accept makes
    // exec return Accepted when it is pressed.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_outcomes);
    layout->addWidget(buttons);
    resize(820, 420);
}

} // namespace assistant

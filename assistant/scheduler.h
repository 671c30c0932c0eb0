#pragma once

#include "assistant/planningdata.h"
#include "assistant/timeline.h"

#include <QHash>

#include <optional>
#include <vector>

namespace assistant {

// Where and when a work item goes.
struct Placement
{
    QString engineer;
    Interval time;
};

// What became of one work item: placed, or not placed and why.
struct Outcome
{
    WorkItem item;
    std::optional<Placement> placement;
    QString reason; // why it was not placed
};

// Plans work onto engineers. A candidate for an item is an engineer who holds every skill it
// needs; his offer is his earliest free slot of the needed working time from the time asked
// (or the item's earliest start when that is later). The best offer starts first; of offers that
// start together the engineer with the least planned work wins, then the lower code.
class Scheduler
{
public:
    explicit Scheduler(const PlanningData &data);

    std::optional<Placement> bestEngineer(const WorkItem &item, qint64 from) const;

    // The most urgent of the items that the engineer can take (skills and a free slot), at his
    // earliest slot for it; nothing when he can take none or is not known.
    std::optional<Outcome> bestItemFor(const QString &engineer, const std::vector<WorkItem> &items, qint64 from) const;

    // Places the items one after the other, most urgent first, each at the best offer left
    // after the ones before it. Outcomes come in that order.
    std::vector<Outcome> placeAll(std::vector<WorkItem> items, qint64 from);

    // Books a placement so that later offers leave its time alone.
    void book(const Placement &placement);

    // Most urgent first: priority, then the response deadline (unknown last), then order and line.
    static void sortByUrgency(std::vector<WorkItem> &items);

    // Why no engineer could take the item (for items bestEngineer found no place for).
    QString whyNotPlaced(const WorkItem &item) const;

private:
    bool holdsSkills(const Engineer &engineer, const WorkItem &item) const;

    std::vector<Engineer> m_engineers;
    std::vector<EngineerTimeline> m_timelines;
    QHash<QString, int> m_index; // engineer code -> position
};

} // namespace assistant

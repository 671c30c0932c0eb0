// A five-condition queue filter over 50 000 service orders, read once and tested against every
// order, against a bare loop that tests the same five conditions on the same records by hand,
// by the same rules (texts trimmed of blanks before they are compared).

#include "bench/benchsupport.h"
#include "vuvidovur/dialogs/filtermodel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace vuvidovur::records;
using namespace vuvidovur::filters;

namespace {

constexpr int kOrders = 50000;

// The queue as the document holds it.
const CServiceOrderList &Queue()
{
    static const CServiceOrderList queue = [] {
        static const std::array<int, 4> statuses{5, 10, 15, 20};
        CServiceOrderList orders;
        for (int i = 0; i < kOrders; ++i) {
            ServiceOrderRec order;
            order.orno = QStringLiteral("SO%1").arg(i, 7, 10, QLatin1Char('0'));
            order.osta = statuses[size_t(i % 4)];
            order.ordu = (i % 40) / 8.0;
            order.pstm = core::OleDateTime::fromParts(2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60);
            order.cwoc = QStringLiteral("WC%1").arg(i % 20);
            order.name = i % 3 ? QStringLiteral("Bremen-Nord") : QStringLiteral("Hamburg");
            orders.Add(order);
        }
        return orders;
    }();
    return queue;
}

// Status at least Planned, more than one hour, planned on or before 30 June 2026 12:00, in one
// of three service centres, in a city containing "Nord".
CFilterConditionList FiveConditions()
{
    CFilterConditionList conditions;
    conditions.Add({1, OrderStatusAttribute, 2, QStringLiteral("Planned")});
    conditions.Add({2, 17, 4, QStringLiteral("1.00")});
    conditions.Add({3, 19, 2, QStringLiteral("2026-06-30 12:00:00")});
    conditions.Add({4, 10, 6, QStringLiteral("WC1, WC2, WC3")});
    conditions.Add({5, 5, 8, QStringLiteral("Nord")});
    return conditions;
}

void BM_FilterQueue(benchmark::State &state)
{
    const auto &queue = Queue();
    for (auto _ : state) {
        const OrderFilter filter(FiveConditions());
        int passed = 0;
        for (const ServiceOrderRec &order : queue)
            passed += filter.Passes(order);
        benchmark::DoNotOptimize(passed);
    }
}

void BM_BareFilterLoop(benchmark::State &state)
{
    const auto &queue = Queue();
    const double latest = core::OleDateTime::fromParts(2026, 6, 30, 12).days();
    const std::array<QString, 3> centres{QStringLiteral("WC1"), QStringLiteral("WC2"), QStringLiteral("WC3")};
    const QString city = QStringLiteral("Nord");
    for (auto _ : state) {
        int passed = 0;
        for (const ServiceOrderRec &order : queue)
            passed += order.osta >= 10 && order.ordu > 1.0 && order.pstm.days() <= latest
                      && std::find(centres.begin(), centres.end(), QStringView(order.cwoc).trimmed()) != centres.end()
                      && QStringView(order.name).trimmed().contains(city);
        benchmark::DoNotOptimize(passed);
    }
}
BENCHMARK(BM_BareFilterLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterQueue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        if (const auto ratio = times.ratio("BM_FilterQueue", "BM_BareFilterLoop"))
            std::printf("BM_FilterQueue: %.2f ms against BM_BareFilterLoop: %.2f ms (ratio %.2f, goal below 2)\n",
                        *times.of("BM_FilterQueue"), *times.of("BM_BareFilterLoop"), *ratio);
    });
}

/*
 * Prints the console table while collecting one real time per benchmark, then passes those times
 * to the caller's summary. runBenchmarks() installs a SummaryReporter, whose ReportRuns() feeds
 * the finished runs to RunTimes::add(). Finalize() calls the summary last, so its lines follow the
 * table and see the complete set of times.
 */
#include "bench/benchsupport.h"

namespace bench {
namespace {

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    explicit SummaryReporter(const Summary &summary) : m_summary(summary) { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_times.add(run);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        m_summary(m_times);
    }

private:
    // Only a reference, so the summary must outlive the reporter; runBenchmarks() holds both until
    // it returns.
    const Summary &m_summary;
    RunTimes m_times;
};

} // namespace

void RunTimes::add(const benchmark::BenchmarkReporter::Run &run)
{
    // With repetitions the single runs pass too, but the median is reported after them and
    // overwrites their entry. Mean and deviation are dropped.
    if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration && run.aggregate_name != "median")
        return;
    // Built from function and argument alone, so suffixes such as "/real_time" do not get into the
    // key.
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty())
        name += "/" + run.run_name.args;
    m_realTime[name] = run.GetAdjustedRealTime();
}

std::optional<double> RunTimes::of(const std::string &name) const
{
    const auto found = m_realTime.find(name);
    if (found == m_realTime.end())
        return std::nullopt;
    return found->second;
}

std::optional<double> RunTimes::ratio(const std::string &subject, const std::string &baseline) const
{
    const std::optional<double> subjectTime = of(subject);
    const std::optional<double> baselineTime = of(baseline);
    if (!subjectTime || !baselineTime || *baselineTime <= 0)
        return std::nullopt;
    return *subjectTime / *baselineTime;
}

int runBenchmarks(int argc, char **argv, const Summary &summary)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

// What the benchmarks share: the usual console table, followed by each benchmark's own lines
// comparing its subjects with the baseline measured in the same run.

#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace bench {

// One real time per benchmark of the run: its run, or the median when repetitions were asked
// for. A benchmark run with an argument is named "BM_Name/argument".
class RunTimes
{
public:
    void add(const benchmark::BenchmarkReporter::Run &run);

    std::optional<double> of(const std::string &name) const;
    // The subject's time over the baseline's, when both ran and the baseline took any time.
    std::optional<double> ratio(const std::string &subject, const std::string &baseline) const;

private:
    std::map<std::string, double> m_realTime;
};

using Summary = std::function<void(const RunTimes &)>;

// Runs the benchmarks the command line asks for, prints their table and then `summary`.
int runBenchmarks(int argc, char **argv, const Summary &summary);

} // namespace bench

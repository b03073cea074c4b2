#pragma once

// Shared by the benchmark programs: repeated, interleaved runs compared by their medians, so a busy
// machine skews both sides of a ratio alike.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Keeps the median (or single-run) times of every benchmark so ratios can be printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                realTime[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuTime[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTime;
    std::map<std::string, double> cpuTime;
};

// Runs every registered benchmark `repetitions` times, interleaved, reporting medians only.
// Flags given on the command line win over these defaults.
inline void runMedianBenchmarks(int argc, char** argv, int repetitions, MedianReporter& reporter) {
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repeat.data(), interleave.data(), aggregates.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int benchArgc = int(args.size());
    benchmark::Initialize(&benchArgc, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

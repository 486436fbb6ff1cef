#pragma once
// A console reporter that keeps the time per iteration of every run by benchmark name (up to its
// first '/') and label, and prints tables of our time beside a reference's for the same labels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class ZxBenchRatioTable : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs)
    {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0)
        continue;
      const std::string name = run.benchmark_name();
      m_times[name.substr(0, name.find('/'))][run.report_label] = run.real_accumulated_time / double(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // One table: the runs of ours beside those of other with the same label, in milliseconds.
  void Print(const std::string& ours, const std::string& other, const char* title) const
  {
    const auto a = m_times.find(ours), b = m_times.find(other);
    if (a == m_times.end() || b == m_times.end())
      return;
    std::printf("\n%-30s %12s %22s %10s\n", "case", "ours ms", title, "ratio");
    for (const auto& [label, seconds] : a->second)
    {
      const auto o = b->second.find(label);
      if (o == b->second.end())
        continue;
      std::printf("%-30s %12.3f %22.3f %10.2f\n", label.c_str(), seconds * 1e3, o->second * 1e3,
                  o->second > 0 ? seconds / o->second : 0.0);
    }
  }

private:
  std::map<std::string, std::map<std::string, double>> m_times;
};

// One table to print after the runs: our benchmark, the reference's, the reference's column title.
struct ZxBenchRatio
{
  const char* ours;
  const char* other;
  const char* title;
};

// The main of a benchmark program: runs the benchmarks asked for on the command line, prints each
// table, then calls after (when given) for figures of the program's own.
inline int ZxBenchMainWithRatios(int argc, char** argv, std::initializer_list<ZxBenchRatio> tables,
                                 void (*after)() = nullptr)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  ZxBenchRatioTable reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const ZxBenchRatio& table : tables)
    reporter.Print(table.ours, table.other, table.title);
  if (after != nullptr)
    after();
  benchmark::Shutdown();
  return 0;
}

// CPU time of the whole process (every thread, the software GL driver's included), for benchmarks whose
// work runs on threads the benchmark does not own.
#pragma once

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace bench_support {

inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the process's CPU time over a benchmark's timed loop as "cpu_ms_all", milliseconds an iteration.
class ProcessCpuCounter {
  public:
    explicit ProcessCpuCounter(benchmark::State& state) : state_(state), start_(ProcessCpuSeconds()) {}
    ~ProcessCpuCounter() {
        const double iterations = static_cast<double>(state_.iterations());
        if (iterations > 0) {
            state_.counters["cpu_ms_all"] = (ProcessCpuSeconds() - start_ - paused_) * 1000.0 / iterations;
        }
    }
    ProcessCpuCounter(const ProcessCpuCounter&) = delete;
    ProcessCpuCounter& operator=(const ProcessCpuCounter&) = delete;
    // Work between these two is not counted.
    void Pause() { pause_start_ = ProcessCpuSeconds(); }
    void Resume() { paused_ += ProcessCpuSeconds() - pause_start_; }

  private:
    benchmark::State& state_;
    double start_;
    double paused_ = 0.0;
    double pause_start_ = 0.0;
};

}  // namespace bench_support

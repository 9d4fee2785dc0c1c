#pragma once

// What the whole-run benchmarks measure of their own process.

#include <sys/resource.h>

namespace quillon::bench {

// The process's peak resident size so far, in megabytes (ru_maxrss counts kilobytes on Linux).
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The process's user and system CPU time so far, in seconds.
inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace quillon::bench

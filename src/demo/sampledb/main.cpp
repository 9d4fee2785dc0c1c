// Writes the demo edition's template database, TheQuillonDemo.db, holding the sample portfolio.
// The build runs it; it is no part of the demo edition itself.
//
//   make_sample_db FILE

#include <cstdio>
#include <exception>
#include <memory>

#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_db FILE\n");
    return 2;
  }
  try {
    quillon::InitSystemConfigDefaults();
    quillon::MainThreadDispatcher::Install(std::make_shared<quillon::ManualDispatcher>());
    quillon::sample::BuildSamplePortfolio(argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample_db: %s\n", e.what());
    return 1;
  }
}

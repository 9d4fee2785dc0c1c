// Times the flat-markdown parse that the markdown tools frame runs on every keystroke, over about
// a megabyte of text in three shapes: ordinary notes (short lines of headings, emphasis, links and
// to-do boxes), one long line full of markup, and one long line of openers that never close on
// their line (the worst case for a search that looks to the end of the line for each element).
// The time per iteration is one whole parse (goal: at most 50 ms for a megabyte).
//
//   markdown_parse [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <string>

#include "widgets/text/FlatMarkDown.h"

namespace {

using namespace quillon;

constexpr size_t kMegabyte = 1 << 20;

std::u16string Repeat(std::u16string_view piece, size_t size) {
  std::u16string text;
  text.reserve(size + piece.size());
  while (text.size() < size) text += piece;
  return text;
}

std::u16string Notes() {
  return Repeat(u"# Harbour\n[ ] Paint the **cranes** before *Friday*, see <https://example.org/x>\n"
                u"[x] Ask \"Ann\" about `quay 4` and [the plan](file:/plans/q4) \\* not bold\n",
                kMegabyte);
}

std::u16string MarkupLine() { return Repeat(u"a **b** *c* `d` [e](f) [ ] \"g\" <h> ", kMegabyte); }

std::u16string UnclosedLine() { return Repeat(u"<a [b](c) *d ", kMegabyte); }

void Parse(benchmark::State& state, const std::u16string& text) {
  for (auto _ : state) {
    TFlatMarkDownElements list;
    ParseFlatMarkDown(text, list);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()) * 2);
}

void BM_Notes(benchmark::State& state) { Parse(state, Notes()); }
void BM_MarkupLine(benchmark::State& state) { Parse(state, MarkupLine()); }
void BM_UnclosedLine(benchmark::State& state) { Parse(state, UnclosedLine()); }

// Lines of 64 KiB (a pasted log) to 1 MiB: the time per byte stays flat when the parse is linear.
void BM_MarkupLineOfLength(benchmark::State& state) {
  Parse(state, Repeat(u"a **b** *c* `d` [e](f) [ ] ", static_cast<size_t>(state.range(0))));
}

BENCHMARK(BM_Notes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupLineOfLength)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

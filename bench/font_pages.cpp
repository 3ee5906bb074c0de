// Cost of building one font page from a TrueType file (done once per font and
// then cached as files), and of measuring and laying out a line of text, which
// the text drawers do every frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shell/fonts/Font.h"
#include "shell/fonts/FontPageBuilder.h"

namespace {

om::FontDesc Desc(int size) {
  om::FontDesc desc;
  desc.name = L"bench";
  desc.ttfFile = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  desc.size = size;
  return desc;
}

void BuildPage(benchmark::State& state) {
  const om::FontDesc desc = Desc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    om::FontPage page;
    benchmark::DoNotOptimize(om::BuildFontPage(desc, page));
  }
}
BENCHMARK(BuildPage)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

void LayoutLine(benchmark::State& state) {
  om::Font font(Desc(16));  // not loaded: the same work on zero-sized glyphs
  const std::wstring text = L"The beetles are coming! Defend the flower beds.\nWave 3 of 12";
  std::vector<om::Rect> dst, src;
  om::Point size;
  for (auto _ : state) {
    font.Layout(size, text, dst, src);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(LayoutLine);

}  // namespace

BENCHMARK_MAIN();

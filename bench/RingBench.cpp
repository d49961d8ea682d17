// Ring rendering: the three appearances a highlight renders at its first paint, on a wide and a
// tall highlight. Counters give pixels per second of the highlight's area.

#include <benchmark/benchmark.h>

#include "SetupCtrls/BoardHighlight.h"
#include "graphics/Bitmap.h"
#include "graphics/Color.h"

namespace {

struct Appearance {
  const char* name;
  bool bright;
  float opacity;
};

// Idle, lit and hot as a settings highlight (yellow) renders them.
constexpr Appearance kAppearances[] = {{"idle", false, 0.5f}, {"lit", false, 0.75f},
                                       {"hot", true, 1.0f}};

void RenderRing(benchmark::State& state) {
  const Appearance& look = kAppearances[state.range(0)];
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  ui::TBitmap photograph;
  photograph.SetSize(width, height);
  // A mid-grey photograph, so the blend works on real values; each run starts from it again.
  for (int y = 0; y < height; ++y) {
    uint8_t* row = photograph.ScanLine(y);
    for (int x = 0; x < width * 4; ++x) row[x] = static_cast<uint8_t>(96 + (x + y) % 64);
  }
  ui::TBitmap image;
  for (auto _ : state) {
    state.PauseTiming();
    image.Assign(photograph);
    state.ResumeTiming();
    TBoardHighlight::RenderRing(image, width - 1, height - 1, look.bright,
                                ui::MakeColor(0x00FFFF), look.opacity);
    benchmark::DoNotOptimize(image.ScanLine(height / 2));
  }
  state.SetLabel(look.name);
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(width) * height, benchmark::Counter::kIsIterationInvariantRate);
}

void RingCases(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"look", "w", "h"});
  for (int look = 0; look < 3; ++look) {
    bench->Args({look, 337, 25});
    bench->Args({look, 17, 213});
  }
}

}  // namespace

BENCHMARK(RenderRing)->Apply(RingCases);

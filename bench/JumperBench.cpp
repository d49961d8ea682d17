// A jumper paint as the program does it: the jumper is invalidated and its form paints the
// dirty area (background, upright drawing, turn, copy to the form, present) on the headless
// window system.

#include <benchmark/benchmark.h>

#include <memory>

#include "SetupCtrls/SetupCtrls.h"
#include "backend/headless/HeadlessBackend.h"
#include "controls/Application.h"
#include "controls/Form.h"

namespace {

class JumperForm {
 public:
  JumperForm() : app_(std::make_unique<ui::HeadlessBackend>()) {
    form_ = app_.CreateForm<ui::TForm>();
    form_->SetClientSize(200, 200);
    form_->Show();
  }
  template <class Jumper>
  Jumper* Place(TOrientationType orientation) {
    auto* jumper = new Jumper(form_);
    jumper->SetParent(form_);
    jumper->SetBounds(20, 20, jumper->Width(), jumper->Height());
    jumper->SetOrientation(orientation);
    jumper->Repaint();
    return jumper;
  }

 private:
  ui::TApplication app_;
  ui::TForm* form_ = nullptr;
};

template <class Jumper>
void PaintJumper(benchmark::State& state) {
  JumperForm form;
  Jumper* jumper = form.Place<Jumper>(static_cast<TOrientationType>(state.range(0)));
  for (auto _ : state) jumper->Repaint();
  state.counters["paints/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void Orientations(benchmark::internal::Benchmark* bench) {
  bench->ArgName("orientation");
  for (TOrientationType o : {otUp, otLeft}) bench->Arg(o);
}

}  // namespace

BENCHMARK(PaintJumper<TTwoJumper>)->Apply(Orientations);
BENCHMARK(PaintJumper<TThreeJumper>)->Apply(Orientations);

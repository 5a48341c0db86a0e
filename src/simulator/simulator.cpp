/*
 * Writes synthetic points into the store step by step, from a draw function the caller supplies,
 * so the same draws give the same values. Simulate draws the random terms, appends Series1 with
 * its label, walks the table of the other series and then raises the sample count. Runs add to
 * what the store holds: the ramps restart at i = 0 while the labels go on, so a second run after
 * one from count 0 is labelled 450 to 899.
 */
#include "simulator/simulator.h"

#include <array>
#include <memory>
#include <random>

namespace kalven6 {

namespace {

// Terms of one step: i and the four random terms r1 .. r4.
struct StepTerms {
  int32_t i;
  std::array<uint32_t, 4> r;
};

struct SimulatedSeries {
  int position;
  double (*value)(const StepTerms& t);
};

// Appended in this order at every step.
constexpr std::array<SimulatedSeries, 14> kUnlabelled = {{
    {PosSeries2, [](const StepTerms& t) { return 20.0 * t.i + t.r[1]; }},
    {PosSeries3, [](const StepTerms& t) { return 30.0 * t.i + t.r[2]; }},
    {PosSeries4, [](const StepTerms& t) { return 40.0 * t.i + t.r[3]; }},
    {PosSeries5, [](const StepTerms& t) { return 50.0 * t.i; }},
    {PosSeries6, [](const StepTerms& t) { return 60.0 * t.i; }},
    {PosSeries7, [](const StepTerms& t) { return 70.0 * t.i; }},
    {PosSeries8, [](const StepTerms& t) { return 80.0 * t.i; }},
    {PosSeries9, [](const StepTerms& t) { return t.i == 200 ? 47000.0 : 20000.0; }},
    {PosSeries10, [](const StepTerms& t) { return 100.0 * t.i; }},
    {PosSeries11, [](const StepTerms& t) { return 110.0 * t.i; }},
    {PosSeries12, [](const StepTerms& t) { return t.i > 400 && t.i < 420 ? 120.0 * t.i : 0.0; }},
    {PosSeries14, [](const StepTerms& t) { return 130.0 * t.i; }},
    {PosSeries15, [](const StepTerms& t) { return t.i > 300 && t.i < 320 ? 140.0 * t.i : 0.0; }},
    {PosSeries16, [](const StepTerms&) { return kSimulationSeries16; }},
}};

// Ranges m of the four random terms.
constexpr std::array<uint32_t, 4> kRandomRanges = {1000, 5000, 5000, 5000};

}  // namespace

RandomDraw ClockSeededDraw(int64_t secondsNow) {
  // Held by a shared_ptr so that copies of the returned function draw on one engine and continue
  // its sequence rather than repeat it.
  auto engine = std::make_shared<std::mt19937>(uint32_t(secondsNow));
  return [engine] { return uint32_t((*engine)()); };
}

void Simulate(SeriesStore& store, const RandomDraw& next) {
  for (int32_t i = 0; i < kSimulationSteps; ++i) {
    const int32_t n = store.sampleCount();
    StepTerms t{i, {}};
    // A draw of 12345 with range 1000 gives r[0] = 345, so Series1 at i = 10 gets 50 + 345 = 395.
    for (size_t k = 0; k < t.r.size(); ++k) t.r[k] = next() % kRandomRanges[k];
    store.editSeries(PosSeries1).append(5.0 * i + t.r[0], LabelKind::Number, n);
    for (const SimulatedSeries& s : kUnlabelled) store.editSeries(s.position).append(s.value(t));
    store.setSampleCount(n + 1);
    store.FollowNewest(n);
  }
}

}  // namespace kalven6

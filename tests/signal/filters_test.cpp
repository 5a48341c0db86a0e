/*
 * Feeds impulses, constants and seeded random samples through the filters of a FilterBank and
 * checks what comes out. Some outputs are held against written-out numbers; others against a plain
 * shift-register model, a filter's own sum or a second bank, and there equality is exact. Filters
 * keep their state between steps, so a test that needs a clean start builds a new bank.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "signal/filter_bank.h"

namespace kalven6 {
namespace {

// The FIR step exactly as the filter is defined: a shift register, summed oldest first.
class ShiftRegisterFir {
 public:
  // The span only borrows the coefficients, so their owner must outlive this object. There must be
  // at least two, since Step writes to the back of a history one shorter than the taps.
  explicit ShiftRegisterFir(std::span<const double> c) : c_(c), s_(c.size() - 1, 0.0) {}
  double Step(double x) {
    // The history is summed before it shifts, and the newest sample is added last. Rounding
    // depends on that order, so changing it would break the bit-exact comparison.
    double acc = 0.0;
    for (size_t i = 0; i + 1 < c_.size(); ++i) acc += c_[i] * s_[i];
    for (size_t i = 0; i + 2 < c_.size(); ++i) s_[i] = s_[i + 1];
    s_.back() = x;
    return acc + c_.back() * x;
  }

 private:
  std::span<const double> c_;
  std::vector<double> s_;
};

struct Response {
  const char* name;
  std::vector<double> input;
  std::vector<double> expected;
  double tolerance;  // 0: exact
};

template <typename Filter>
std::vector<double> Feed(Filter& f, const std::vector<double>& in) {
  std::vector<double> out;
  for (double x : in) out.push_back(f.Step(x));
  return out;
}

std::vector<double> Impulse(size_t n) {
  std::vector<double> v(n, 0.0);
  v[0] = 1.0;
  return v;
}

// Only the expected steps are compared, so the input may run longer, but the output must not be
// shorter than the expected list.
void Expect(const Response& r, const std::vector<double>& got) {
  for (size_t i = 0; i < r.expected.size(); ++i) {
    if (r.tolerance == 0.0) {
      EXPECT_EQ(got[i], r.expected[i]) << r.name << " step " << i;
    } else {
      EXPECT_NEAR(got[i], r.expected[i], r.tolerance) << r.name << " step " << i;
    }
  }
}

TEST(FirFilter, ImpulseGivesNewestTapsFirst) {
  const Response cases[] = {
      {"FiltrVcnlLowPass", Impulse(6), {0.0235, 0.02295, 0.02242, 0.02189, 0.02138}, 0.0},
      {"FiltrAccLowPass", Impulse(5), {0.0, 0.02133, 0.0596, 0.0928}, 0.0},
  };
  FilterBank bank;
  Expect(cases[0], Feed(bank.FiltrVcnlLowPass, cases[0].input));
  Expect(cases[1], Feed(bank.FiltrAccLowPass[0], cases[1].input));
}

TEST(FirFilter, ConstantInputGivesSumOfTapsFromStepL) {
  FilterBank bank;
  const std::vector<double> out = Feed(bank.FiltrVcnlLowPass, std::vector<double>(260, 1000.0));
  // Index 199 is the 200th step, the first at which all 200 taps see the constant; one step
  // earlier a tap still meets the zero start.
  for (size_t i = 199; i < out.size(); ++i) EXPECT_NEAR(out[i], 1000.0383, 1e-9) << i;
  EXPECT_LT(out[198], 1000.0);
}

TEST(FirFilter, FirstOutputOfAccLowPassIsZero) {
  FilterBank bank;
  // The newest sample is weighted by the last tap, which is zero in these filters, so even a large
  // first input gives exactly zero.
  EXPECT_EQ(bank.FiltrAccLowPass[0].Step(-32768.0), 0.0);
  EXPECT_EQ(bank.FiltrLinS14.Step(65535.0), 0.0);
  EXPECT_EQ(bank.FiltrRemLowPass.Step(1e6), 0.0);
}

// The ring state gives the shift-register result to the last bit, far past many wraps.
TEST(FirFilter, RingMatchesShiftRegisterToTheBit) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> d(-40000.0, 70000.0);
  FilterBank bank;
  FirFilter* filters[] = {&bank.FiltrVcnlLowPass, &bank.FiltrAccLowPass[0], &bank.FiltrRemLowPass,
                          &bank.FiltrLinS14};
  for (FirFilter* f : filters) {
    ShiftRegisterFir reference(f->coefficients());
    for (int i = 0; i < 1000; ++i) {
      const double x = d(gen);
      ASSERT_EQ(f->Step(x), reference.Step(x)) << "taps " << f->taps() << " step " << i;
    }
  }
}

// Sums taken together for several filters equal each filter's own sum, bit for bit.
TEST(FirFilter, JointHistorySumsEqualOwnSums) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> d(-1000.0, 1000.0);
  FilterBank bank;
  FirFilter* f[] = {&bank.FiltrRemLowPass, &bank.FiltrAccLowPass[1], &bank.FiltrLinS14};
  for (int i = 0; i < 450; ++i) {
    std::array<double, 3> joint;
    HistorySums<3>({f[0], f[1], f[2]}, joint);
    for (int j = 0; j < 3; ++j) {
      // Both sums must be read before this filter's Push, which changes its history.
      ASSERT_EQ(joint[j], f[j]->HistorySum());
      f[j]->Push(joint[j], d(gen));
    }
    // A lone step of one filter puts the heads out of line.
    if (i % 50 == 0) f[1]->Step(d(gen));
  }
}

TEST(FirFilter, AccInstancesStayIndependent) {
  FilterBank bank;
  FilterBank alone;
  for (int i = 0; i < 300; ++i) {
    bank.FiltrAccLowPass[0].Step(i * 37.0);
    bank.FiltrAccLowPass[2].Step(-i * 5.0);
    ASSERT_EQ(bank.FiltrAccLowPass[1].Step(100.0 + i), alone.FiltrAccLowPass[1].Step(100.0 + i));
  }
}

TEST(RecursiveFilter, HiPassResponses) {
  // The constant's response is the running sum of the impulse's, times 1000: 0.4414 - 0.817273 =
  // -0.375873 gives -375.8728. Each tolerance is half a unit of the last decimal written.
  const Response cases[] = {
      {"impulse",
       Impulse(7),
       {0.4414, -0.817273, 0.199986, 0.134434, 0.073452, 0.014911, -0.009719},
       5e-7},
      {"constant 1000",
       std::vector<double>(7, 1000.0),
       {441.4, -375.8728, -175.8872, -41.4528, 31.9996, 46.9111, 37.1917},
       5e-5},
  };
  for (const Response& r : cases) {
    FilterBank bank;
    Expect(r, Feed(bank.FiltrVcnlHiPass, r.input));
  }
  FilterBank bank;
  const std::vector<double> out = Feed(bank.FiltrVcnlHiPass, std::vector<double>(200, 1000.0));
  for (size_t i = 36; i < out.size(); ++i) EXPECT_LT(std::fabs(out[i]), 1e-7) << i;
}

}  // namespace
}  // namespace kalven6

// SPDX-License-Identifier: MIT
// Accuracy of the model's mathematical functions against MPFR, over the ranges the model produces,
// and the identity of every batch form with the scalar one over the same inputs.
//
// Usage: math_accuracy [--count N] [--seed S]
//   Prints per function the largest error in units in the last place and the share correctly
//   rounded, beside the C library's figures; exits 1 when an error reaches one unit or a batch
//   form differs from the scalar function in a single bit.
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/math/functions.h"
#include "model/tone_table.h"

namespace {

using ondamere::math::Level;

struct Inputs {
  std::vector<double> a, b;  // b: the second operand (x of atan2, the exponent of pow)
};

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : rng_(seed) {}
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // A magnitude spread evenly over the binades 2^lo .. 2^hi, with a random sign when asked.
  double logUniform(double lo, double hi, bool sign) {
    const double m = std::exp2(uniform(lo, hi));
    return sign && (rng_() & 1) ? -m : m;
  }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  unsigned pick() { return static_cast<unsigned>(rng_() % 10); }

 private:
  std::mt19937_64 rng_;
};

// The phase of a wave: wf r pi - sweep 2 pi, up to about 5e8 in the rows above the image at the
// steepest tilt; rotation and light angles.
Inputs cosInputs(Draw& d, std::size_t n) {
  Inputs in;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned k = d.pick();
    in.a.push_back(k < 6 ? d.uniform(-2000, 2000) : k < 8 ? d.uniform(-3.2, 3.2) : d.logUniform(-30, 29, true));
  }
  return in;
}

// The lobes' arguments (3 theta + pi, 4 theta + pi / 2, 5 theta), rotation and light angles.
Inputs sinInputs(Draw& d, std::size_t n) {
  Inputs in;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned k = d.pick();
    in.a.push_back(k < 5 ? d.uniform(-16.5, 16.5) : k < 8 ? d.uniform(-3.2, 3.2) : d.logUniform(-30, 5, true));
  }
  return in;
}

// Rotated distances from a wave centre (up to about 2.5e6 above the image), the light pad's
// positions, and ratios near the reduction's break points.
Inputs atan2Inputs(Draw& d, std::size_t n) {
  Inputs in;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned k = d.pick();
    double y, x;
    if (k < 5) {
      y = d.uniform(-8, 8), x = d.uniform(-8, 8);
    } else if (k < 8) {
      y = d.logUniform(-40, 22, true), x = d.logUniform(-40, 22, true);
    } else if (k < 9) {
      y = (d.integer(0, 127) - 25) * 0.04, x = (d.integer(0, 127) - 25) * 0.04;
    } else {
      static constexpr double kRatios[] = {0.4375, 0.6875, 1.0};
      x = d.uniform(-8, 8);
      y = x * kRatios[d.integer(0, 2)] * (1 + d.uniform(-1e-3, 1e-3));
      if (d.integer(0, 1)) std::swap(x, y);
    }
    in.a.push_back(y);
    in.b.push_back(x);
  }
  return in;
}

// The squared radius times the angular factor: 0 up to about 1e13.
Inputs powHalfInputs(Draw& d, std::size_t n) {
  Inputs in;
  for (std::size_t i = 0; i < n; ++i) in.a.push_back(d.pick() < 5 ? d.uniform(0, 64) : d.logUniform(-80, 44, false));
  return in;
}

// The tone table's own bases and exponents, at random brightness values, source values and tones.
Inputs powInputs(Draw& d, std::size_t n) {
  Inputs in;
  for (std::size_t i = 0; i < n; ++i) {
    const auto p = ondamere::model::tonePower(ondamere::model::toneCurve(d.integer(0, 65535)), d.integer(0, 255),
                                              d.integer(0, 255));
    in.a.push_back(p.base);
    in.b.push_back(p.exponent);
  }
  return in;
}

using Exact = std::function<void(mpfr_t out, const mpfr_t a, const mpfr_t b)>;

// Error of r against the exact value, in units in the last place of the exact value's binade.
double ulpError(double r, const mpfr_t exact, mpfr_t scratch) {
  if (mpfr_zero_p(exact)) return r == 0 ? 0.0 : INFINITY;
  if (!std::isfinite(r)) return mpfr_inf_p(exact) && std::signbit(r) == (mpfr_sgn(exact) < 0) ? 0.0 : INFINITY;
  mpfr_set_d(scratch, r, MPFR_RNDN);
  mpfr_sub(scratch, scratch, exact, MPFR_RNDN);
  long e = mpfr_get_exp(exact) - 53;
  if (e < -1074) e = -1074;
  mpfr_mul_2si(scratch, scratch, -e, MPFR_RNDN);
  return std::fabs(mpfr_get_d(scratch, MPFR_RNDN));
}

struct Figures {
  double worst = 0;
  double worstAt = 0, worstAtB = 0;
  std::size_t rounded = 0;
};

struct Function {
  const char* name;
  const char* range;
  Inputs (*inputs)(Draw&, std::size_t);
  double (*ours)(double, double);
  double (*library)(double, double);
  Exact exact;
  void (*batch)(const Inputs&, double*);  // null: scalar only
};

const Function kFunctions[] = {
    {"cos", "phases and angles, |x| < 2^29", cosInputs, [](double a, double) { return ondamere::math::cos(a); },
     [](double a, double) { return std::cos(a); }, [](mpfr_t o, const mpfr_t a, const mpfr_t) { mpfr_cos(o, a, MPFR_RNDN); },
     [](const Inputs& in, double* out) { ondamere::math::cosBatch(in.a.data(), out, in.a.size()); }},
    {"sin", "lobes and angles, |x| < 16.5", sinInputs, [](double a, double) { return ondamere::math::sin(a); },
     [](double a, double) { return std::sin(a); }, [](mpfr_t o, const mpfr_t a, const mpfr_t) { mpfr_sin(o, a, MPFR_RNDN); },
     [](const Inputs& in, double* out) { ondamere::math::sinBatch(in.a.data(), out, in.a.size()); }},
    {"atan2", "distances up to 2^22, the light pad", atan2Inputs,
     [](double a, double b) { return ondamere::math::atan2(a, b); }, [](double a, double b) { return std::atan2(a, b); },
     [](mpfr_t o, const mpfr_t a, const mpfr_t b) { mpfr_atan2(o, a, b, MPFR_RNDN); },
     [](const Inputs& in, double* out) { ondamere::math::atan2Batch(in.a.data(), in.b.data(), out, in.a.size()); }},
    {"pow(x, 0.5)", "0 <= x < 2^44", powHalfInputs, [](double a, double) { return ondamere::math::powHalf(a); },
     [](double a, double) { return std::pow(a, 0.5); }, [](mpfr_t o, const mpfr_t a, const mpfr_t) { mpfr_sqrt(o, a, MPFR_RNDN); },
     [](const Inputs& in, double* out) { ondamere::math::powHalfBatch(in.a.data(), out, in.a.size()); }},
    {"pow", "the tone table's bases and exponents", powInputs,
     [](double a, double b) { return ondamere::math::pow(a, b); }, [](double a, double b) { return std::pow(a, b); },
     [](mpfr_t o, const mpfr_t a, const mpfr_t b) { mpfr_pow(o, a, b, MPFR_RNDN); }, nullptr},
};

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = 10'000'000;
  std::uint64_t seed = 21;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--count" || arg == "--seed") && i + 1 < argc) {
      const unsigned long long v = std::strtoull(argv[++i], nullptr, 10);
      (arg == "--count" ? count : seed) = v;
    } else {
      std::fprintf(stderr, "usage: math_accuracy [--count N] [--seed S]\n");
      return 2;
    }
  }

  mpfr_t a, b, exact, scratch;
  mpfr_inits2(160, a, b, exact, scratch, static_cast<mpfr_ptr>(nullptr));
  bool ok = true;
  std::printf("%-12s %-38s %10s %12s %12s %12s %12s  %s\n", "function", "inputs", "count", "ours ulp", "ours CR %",
              "libm ulp", "libm CR %", "batch forms");
  for (const Function& f : kFunctions) {
    Draw draw(seed);
    const Inputs in = f.inputs(draw, count);
    const bool two = !in.b.empty();
    Figures ours, lib;
    std::vector<double> scalar(count);
    for (std::size_t i = 0; i < count; ++i) {
      const double x = in.a[i], y = two ? in.b[i] : 0.0;
      mpfr_set_d(a, x, MPFR_RNDN);
      mpfr_set_d(b, y, MPFR_RNDN);
      f.exact(exact, a, b);
      const double nearest = mpfr_get_d(exact, MPFR_RNDN);
      const double r = f.ours(x, y), l = f.library(x, y);
      scalar[i] = r;
      for (auto [v, fig] : {std::pair{r, &ours}, std::pair{l, &lib}}) {
        const double err = ulpError(v, exact, scratch);
        if (err > fig->worst) *fig = Figures{err, x, y, fig->rounded};
        if (std::bit_cast<std::uint64_t>(v) == std::bit_cast<std::uint64_t>(nearest)) ++fig->rounded;
      }
    }
    std::string batches = "-";
    if (f.batch) {
      batches.clear();
      std::vector<double> out(count);
      const Level start = ondamere::math::batchLevel();
      for (Level l : ondamere::math::kLevels) {
        if (!ondamere::math::forceBatchLevel(l)) continue;
        f.batch(in, out.data());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < count; ++i)
          differ += std::bit_cast<std::uint64_t>(out[i]) != std::bit_cast<std::uint64_t>(scalar[i]);
        batches += std::string(ondamere::math::levelName(l)) + (differ ? " DIFFERS on " + std::to_string(differ) : " same") + "; ";
        ok = ok && differ == 0;
      }
      ondamere::math::forceBatchLevel(start);
    }
    std::printf("%-12s %-38s %10zu %12.4f %12.5f %12.4f %12.5f  %s\n", f.name, f.range, count, ours.worst,
                100.0 * ours.rounded / count, lib.worst, 100.0 * lib.rounded / count, batches.c_str());
    if (two)
      std::printf("%-12s   largest error at (%a, %a)\n", "", ours.worstAt, ours.worstAtB);
    else
      std::printf("%-12s   largest error at %a\n", "", ours.worstAt);
    if (!(ours.worst < 1.0)) ok = false;
  }
  mpfr_clears(a, b, exact, scratch, static_cast<mpfr_ptr>(nullptr));
  std::printf("%s\n", ok ? "all under one unit, batch forms identical" : "FAILED");
  return ok ? 0 : 1;
}

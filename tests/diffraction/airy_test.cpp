#include "terra/diffraction/airy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "terra/diffraction/airy_regions.hpp"
#include "terra/diffraction/airy_tables.hpp"

namespace terra {
namespace {

using CLong = std::complex<long double>;

constexpr long double eps = 0x1p-24L;  // unit roundoff of single precision
constexpr long double seven_digit_rounding = 5e-7L;  // half a unit in the 7th significant digit, relative

CLong to_long(const Complex& z) { return {z.re, z.im}; }

// A split value M e^n as an extended complex (e^n in range for these tests).
CLong value_of(const Split& s) { return to_long(s.mantissa) * expl(static_cast<long double>(s.exponent)); }

// airy_w of the kind the tables number 1 or 2.
Split airy_w(AiryW& airy, const Complex& t, int32_t kind, int32_t deriv) {
  return airy.airy_w(t, static_cast<AiryKind>(kind), deriv);
}

// Reference values of w1(t) = 2 sqrt(pi) e^(-i pi/6) Ai(t e^(-2 pi i/3)) and
// w2(t) = 2 sqrt(pi) e^(+i pi/6) Ai(t e^(2 pi i/3)) and their derivatives in this
// file were computed with mpmath (airyai, 30 digits) at the single-precision
// value of each argument, and are quoted to 12 digits as a mantissa times
// e^exponent with the exponent floor(ln |w|).
struct SplitRef {
  double re, im;
  int32_t exponent;
  CLong mantissa() const { return {re, im}; }
};

enum class Region { lattice, asymptotic };

struct ValueRow {
  float t_re, t_im;
  int32_t kind;
  SplitRef w, w_prime;
  Region region;
};

// Reduced arguments (and so regions) are noted from t e^(-+2 pi i/3).
using enum Region;
const ValueRow value_rows[] = {
    {1.5f, 2.0f, 1, {-0.881648127633, 0.919924973673, 0}, {-1.93606678289, 0.557995894004, 0}, lattice},
    {-3.0f, 1.0f, 2, {-0.818611834464, -1.35368230817, 1}, {-0.803895428908, 0.625642817145, 2}, lattice},
    {2.5f, -4.0f, 1, {1.2677709167, -0.59929123462, 0}, {1.16007020469, -0.53365385618, 0}, lattice},
    {-1.2f, -0.7f, 2, {0.196590516612, 1.08843886704, -1}, {1.41829435349, 0.217219266642, -1}, lattice},
    {4.0f, 3.0f, 1, {2.20741087912, -0.741451331657, 3}, {1.8924161279, 0.0331194600619, 4}, lattice},
    {-2.338f, 0.0f, 1, {-2.18713530835, -3.62681550842e-4, -1}, {-0.0812992403466, -1.24286380628, 0}, lattice},
    {-5.9f, 0.4f, 1, {-1.14921411209, 1.37378154446, -2}, {-1.28302523636, -0.966778103783, -1}, lattice},
    {-7.0f, 0.0f, 2, {1.41535420911, 0.887870425832, -1}, {0.883115542341, -1.36657639718, 0}, lattice},
    {6.3f, 2.1f, 2, {0.905576940006, -1.66169662178, 9}, {1.09549211587, -1.39068249902, 10}, asymptotic},
    {9.0f, -3.0f, 1, {-1.79135228428, -0.901213703731, 16}, {-2.15330359614, -0.668641481683, 17}, asymptotic},
    {10.0f, 0.0f, 1, {1.66459367836, -4.03599470887e-19, 20}, {1.92085598024, 4.73163957248e-19, 21}, asymptotic},
    {10.0f, 0.0f, 2, {1.66459367836, 4.03599470887e-19, 20}, {1.92085598024, -4.73163957248e-19, 21}, asymptotic},
    {5.0f, -8.660254f, 1, {0.912849224116, -0.527041475277, -2}, {-1.12516410905, -0.649613956695, 1}, asymptotic},
    {-10.0f, 0.0f, 1, {-1.51613657474, -0.193883457834, -1}, {0.211656005148, -1.765833814, 0}, asymptotic},
    {20.0f, 5.0f, 2, {-1.5106151032, -0.578009314527, 57}, {-2.37914865866, -1.2656750234, 58}, asymptotic},
    {-30.0f, 25.0f, 1, {1.00340972344, -1.53305152208, -142}, {1.50950062596, 0.356086241088, -140}, asymptotic},
    {100.0f, 0.0f, 1, {1.67443930354, 3.1910651528e-28, 665}, {2.26554029266, 4.32404407591e-28, 667}, asymptotic},
    {100.0f, 0.0f, 2, {1.67443930354, -3.1910651528e-28, 665}, {2.26554029266, -4.32404407591e-28, 667}, asymptotic},
    {-150.0f, -10.0f, 1, {-0.183348331315, 1.26303074116, 121}, {-2.08454788281, -0.373528532929, 123}, asymptotic},
    {30.0f, -40.0f, 2, {0.830579791211, 0.871803139461, 41}, {1.08416250273, 0.389942287106, 43}, asymptotic},
    {120.0f, 80.0f, 1, {1.14944278371, -1.57776924775, 732}, {0.931131879866, -0.703554232462, 735}, asymptotic},
    {8.0f, 60.0f, 2, {-1.88235463057, -0.988150006549, 172}, {0.806533022057, 2.08743631398, 174}, asymptotic},
    {-60.0f, -80.0f, 1, {1.34259180947, -1.66995923419, 654}, {0.444647814696, 0.969433754741, 657}, asymptotic},
    {0.0f, -200.0f, 1, {1.00157297341, 0.120692709205, 1332}, {-1.51880104606, 1.19197233567, 1334}, asymptotic},
    {150.0f, 0.5f, 2, {1.60682903015, -0.259790191946, 1223}, {2.66369731934, -0.426107225864, 1225}, asymptotic},
    {-50.0f, 86.60254f, 1, {1.03883849928, -0.599782803205, -668}, {1.40627696108, 0.811902047951, -666}, asymptotic},
    {-50.0f, -86.60254f, 2, {1.03883849928, 0.599782803205, -668}, {1.40627696108, -0.811902047951, -666}, asymptotic},
    {-100.0f, 0.0f, 1, {0.317909303961, -2.31489693608, -2}, {1.15255906969, 0.157989617682, 1}, asymptotic},
};

// |zeta| = (2/3) |t|^(3/2), the size of the exponent of the asymptotic form.
long double zeta_abs(const Complex& t) { return 2.0L / 3.0L * powl(std::abs(to_long(t)), 1.5L); }

// Error bound relative to the local amplitude of the function. Near a zero of
// w the error of single-precision arithmetic scales with the size of the
// function and its derivative there, not with |w|: the amplitude for w is
// |w| + |w'| / sqrt|t| and for w' it is |w'| + |w| sqrt|t| (sqrt|t| at least 1).
//   Lattice: the expansion point is C + i R 1.1547010 in single precision
//     while the table holds Ai at C + i R 2/sqrt(3), up to 2.3e-6 apart at row
//     5; with |Ai'/Ai| up to about 3 there that is 7e-6, and the rounding of
//     the entries and of up to 20 series steps adds a few 1e-7: 1.2e-5.
//   Asymptotic: -zeta is stored in single precision, so e^-zeta carries a
//     relative error up to about eps |zeta|, and z = t e^(-+2 pi i/3) itself
//     is rounded (another 1.5 eps |zeta|); the sums and products add a few
//     eps: 4 eps (1 + |zeta|).
long double relative_bound(Region region, const Complex& t) {
  return region == Region::lattice ? 1.2e-5L : 4 * eps * (1 + zeta_abs(t));
}

long double amplitude(const CLong& w, const CLong& w_prime, const Complex& t, int32_t deriv) {
  const long double root = std::max(1.0L, sqrtl(std::abs(to_long(t))));
  return deriv == 0 ? std::abs(w) + std::abs(w_prime) / root : std::abs(w_prime) + std::abs(w) * root;
}

TEST(AiryTables, LatticeHoldsTheCheckRows) {
  // Ai and Ai' at C + i R 2/sqrt(3) to 7 significant digits.
  struct Row {
    int32_t column, row;
    double a_re, a_im, b_re, b_im;
  } rows[] = {
      {0, 0, 0.3550281, 0, -0.2588194, 0},
      {0, 1, 0.3120344, -0.3884539, -0.4862075, 0.1568992},
      {1, 0, 0.1352924, 0, -0.1591474, 0},
      {-1, 0, 0.5355609, 0, -0.01016057, 0},
      {-6, 1, -2.678004, 1.477459, 4.170888, 6.241444},
      {-4, 4, -1804.078, 2191.768, 6659.780, 1809.619},
      {3, 5, 0.1127659, 0.3511244, 0.2052005, -0.9177262},
      {7, 2, 1.218396e-06, 8.35892e-08, -3.269213e-06, -7.394349e-07},
  };
  // Each stored component is the float nearest to the exact value, so it lies
  // within half a unit of the 7th digit of the row plus half a float ulp.
  const auto near = [](float stored, double shown) {
    if (shown == 0) return stored == 0.0f;
    const double half_digit = 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(shown))) - 6);
    return std::abs(stored - shown) <= half_digit + 0x1p-24 * std::abs(shown);
  };
  for (const Row& r : rows) {
    const auto c = static_cast<std::size_t>(r.column - airy_first_column);
    const AiryLatticePoint& p = airy_grid[static_cast<std::size_t>(airy_column_start[c] + r.row)];
    EXPECT_TRUE(near(p.ai.re, r.a_re) && near(p.ai.im, r.a_im)) << "Ai at C " << r.column << " R " << r.row;
    EXPECT_TRUE(near(p.ai_prime.re, r.b_re) && near(p.ai_prime.im, r.b_im))
        << "Ai' at C " << r.column << " R " << r.row;
  }
  EXPECT_EQ(airy_column_start.back() + airy_column_count.back(), static_cast<int32_t>(airy_grid.size()));
}

// Every entry against its neighbours, independently of how the table was made:
// the Taylor series of the Airy equation y'' = z y, summed in extended
// precision from the entry at z0, carries Ai and Ai' to the next point up
// (h = i 2/sqrt(3)) and to the right (h = 1). The entries' own rounding (to 7
// significant digits, at most 5e-7 relative, then to the float), grown over
// one step by at most e^(|z|^(1/2) |h|), bounds the mismatch.
TEST(AiryTables, LatticeEntriesAgreeWithTheirNeighbours) {
  const long double row_step = 2.0L / sqrtl(3.0L);
  const auto carry = [](const AiryLatticePoint& p, CLong z0, CLong h, CLong& ai, CLong& ai_prime) {
    // c_(m+2) = (z0 c_m + c_(m-1)) / ((m+2)(m+1)).
    std::vector<CLong> c{to_long(p.ai), to_long(p.ai_prime), z0 * to_long(p.ai) / 2.0L};
    for (int m = 1; m < 60; ++m) c.push_back((z0 * c[m] + c[m - 1]) / static_cast<long double>((m + 2) * (m + 1)));
    ai = ai_prime = 0;
    for (int m = static_cast<int>(c.size()) - 1; m >= 0; --m) {
      ai = ai * h + c[m];
      if (m >= 1) ai_prime = ai_prime * h + static_cast<long double>(m) * c[m];
    }
  };
  const auto entry = [](int32_t column, int32_t row) -> const AiryLatticePoint* {
    if (column < airy_first_column || column > airy_last_column) return nullptr;
    const auto c = static_cast<std::size_t>(column - airy_first_column);
    if (row >= airy_column_count[c]) return nullptr;
    return &airy_grid[static_cast<std::size_t>(airy_column_start[c] + row)];
  };
  int32_t checked = 0;
  for (int32_t column = airy_first_column; column <= airy_last_column; ++column) {
    for (int32_t row = 0; entry(column, row) != nullptr; ++row) {
      const CLong z0{static_cast<long double>(column), row * row_step};
      for (const CLong h : {CLong{0, row_step}, CLong{1, 0}}) {
        const AiryLatticePoint* next = entry(column + (h.real() > 0 ? 1 : 0), row + (h.imag() > 0 ? 1 : 0));
        if (next == nullptr) continue;
        CLong ai, ai_prime;
        carry(*entry(column, row), z0, h, ai, ai_prime);
        const long double growth = expl(sqrtl(std::abs(z0 + h)) * std::abs(h));
        const long double size = std::abs(to_long(next->ai)) + std::abs(to_long(next->ai_prime));
        const long double bound = 4 * (seven_digit_rounding + eps) * growth * size;
        EXPECT_LE(std::abs(ai - to_long(next->ai)), bound) << "Ai from C " << column << " R " << row;
        EXPECT_LE(std::abs(ai_prime - to_long(next->ai_prime)), bound) << "Ai' from C " << column << " R " << row;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 120);  // 56 links upward, 64 to the right
}


TEST(AiryTables, AsymptoticCoefficientsAreTheirSevenDigitValues) {
  // The published values to 7 significant digits.
  const double shown[15][2] = {
      {1, 1},
      {0.06944444, -0.09722222},
      {0.03713349, -0.04388503},
      {0.03799306, -0.04246283},
      {0.05764919, -0.06266216},
      {0.1160991, -0.1241059},
      {0.2915914, -0.3082538},
      {0.877667, -0.92048},
      {3.079453, -3.210494},
      {12.34157, -12.80729},
      {55.62279, -57.5083},
      {278.4651, -287.0332},
      {1533.169, -1576.357},
      {9207.207, -9446.355},
      {59892.51, -61335.71},
  };
  // u_k = u_(k-1) (6k-5)(6k-3)(6k-1) / (216 k (2k-1)), v_k = -(6k+1)/(6k-1) u_k,
  // in extended precision (relative error near 1e-18 after 14 steps).
  long double u = 1;
  for (int k = 0; k < 15; ++k) {
    if (k > 0) u *= static_cast<long double>((6 * k - 5) * (6 * k - 3) * (6 * k - 1)) / (216.0L * k * (2 * k - 1));
    const long double v = k == 0 ? 1.0L : -static_cast<long double>(6 * k + 1) / (6 * k - 1) * u;
    const AiryAsymCoef& c = airy_asym_coef[static_cast<std::size_t>(k)];
    EXPECT_EQ(c.u, static_cast<float>(shown[k][0])) << "u_" << k;
    EXPECT_EQ(c.v, static_cast<float>(shown[k][1])) << "v_" << k;
    // The shown values are the exact ones rounded to 7 significant digits.
    EXPECT_NEAR(shown[k][0], static_cast<double>(u), static_cast<double>(5e-7 * fabsl(u))) << "u_" << k;
    EXPECT_NEAR(shown[k][1], static_cast<double>(v), static_cast<double>(5e-7 * fabsl(v))) << "v_" << k;
  }
}

TEST(AiryRegions, TermCountStepsDownAtEachLimit) {
  struct Row {
    float zeta_abs2;
    int32_t highest;
  } rows[] = {
      {0.0f, 14},   {53.299995f, 14}, {53.3f, 13},  {54.3f, 12},     {56.2f, 11},  {59.5f, 10},
      {64.9f, 9},   {73.9f, 8},       {89.5f, 7},   {119.1f, 6},     {183.4f, 5},  {361.4f, 4},
      {444.0f, 4},  {1119.4999f, 4},  {1119.5f, 3}, {1.0e30f, 3},
  };
  for (const Row& r : rows) EXPECT_EQ(airy_asym_highest_power(r.zeta_abs2), r.highest) << r.zeta_abs2;
}

TEST(AiryRegions, ColumnAndRowRulesAtTheLimits) {
  struct Row {
    float re, im;
    bool inside;
    int32_t column, row;
    const char* what;
  } rows[] = {
      {-6.5f, 0.0f, false, 0, 0, "Re z = -6.5 rounds to column -7"},
      {-6.4999995f, 0.0f, true, -6, 0, "just inside the left limit"},
      {7.5f, 0.0f, false, 0, 0, "Re z = 7.5 rounds to column 8"},
      {7.4999995f, 0.0f, true, 7, 0, "just inside the right limit"},
      {0.5f, 0.0f, true, 1, 0, "a half rounds away from zero"},
      {0.49999997f, 0.0f, true, 0, 0, "below a half"},
      {-0.5f, 0.0f, true, -1, 0, "a negative half rounds away from zero"},
      {-0.49999997f, 0.0f, true, 0, 0, "above minus a half"},
      {0.0f, 6.35f, true, 0, 5, "Im z = 6.35: (6.85) 0.8660254 = 5.93"},
      {0.0f, 6.3500004f, false, 0, 0, "above the imaginary limit"},
      {0.0f, 0.6f, true, 0, 0, "Im z = 0.6: (1.1) 0.8660254 = 0.95"},
      {0.0f, 0.6547f, true, 0, 0, "row 1 begins where (Im z + 0.5) 0.8660254 reaches 1"},
      {0.0f, 0.6547006f, true, 0, 1, "first value in row 1"},
      {7.0f, 2.96f, true, 7, 2, "top row of column 7"},
      {7.0f, 2.97f, false, 0, 0, "column 7 has three points"},
      {-6.0f, 1.8f, true, -6, 1, "top row of column -6"},
      {-6.0f, 1.82f, false, 0, 0, "column -6 has two points"},
      {4.6f, 5.27f, true, 5, 4, "top row of column 5: (5.77) 0.8660254 = 4.997"},
      {4.6f, 5.28f, false, 0, 0, "column 5 has five points: (5.78) 0.8660254 = 5.006"},
  };
  for (const Row& r : rows) {
    const AiryLatticeCell cell = airy_lattice_cell(Complex{r.re, r.im});
    EXPECT_EQ(cell.point != nullptr, r.inside) << r.what;
    if (cell.point == nullptr || !r.inside) continue;
    EXPECT_EQ(cell.column, r.column) << r.what;
    EXPECT_EQ(cell.row, r.row) << r.what;
    const auto c = static_cast<std::size_t>(r.column - airy_first_column);
    EXPECT_EQ(cell.point, &airy_grid[static_cast<std::size_t>(airy_column_start[c] + r.row)]) << r.what;
  }
}

TEST(AiryW, ValuesAgainstIndependentValues) {
  for (const ValueRow& r : value_rows) {
    const Complex t{r.t_re, r.t_im};
    for (int32_t deriv = 0; deriv <= 1; ++deriv) {
      AiryW airy;
      const auto [m, n] = airy_w(airy, t, r.kind, deriv);
      const SplitRef& ref = deriv == 0 ? r.w : r.w_prime;
      // Compare mantissas on the reference's exponent; e^(n - N) is in range.
      const CLong got = to_long(m) * expl(static_cast<long double>(n - ref.exponent));
      const CLong w = r.w.mantissa() * expl(static_cast<long double>(r.w.exponent - ref.exponent));
      const CLong w_prime = r.w_prime.mantissa() * expl(static_cast<long double>(r.w_prime.exponent - ref.exponent));
      const long double bound = relative_bound(r.region, t) * amplitude(w, w_prime, t, deriv);
      EXPECT_LE(std::abs(got - ref.mantissa()), bound)
          << "t " << r.t_re << " " << r.t_im << " kind " << r.kind << " deriv " << deriv;
      // The split keeps the mantissa near the size of its series.
      if (r.region == Region::asymptotic) {
        EXPECT_LE(std::abs(n - ref.exponent), 3) << "t " << r.t_re << " " << r.t_im << " deriv " << deriv;
      } else {
        EXPECT_EQ(n, 0) << "t " << r.t_re << " " << r.t_im << " deriv " << deriv;
      }
    }
  }
}

TEST(AiryW, EdgeCasesOfTheReduction) {
  AiryW airy;
  // t = 0: the lattice point 0 with h = 0, so the sums are the entries.
  // sqrt(pi) (Bi(0) -+ i Ai(0)) and sqrt(pi) (Bi'(0) -+ i Ai'(0)), from mpmath.
  struct Row {
    int32_t kind, deriv;
    double re, im;
  } at_zero[] = {
      {1, 0, 1.089929068841, -0.629270841293},
      {2, 0, 1.089929068841, 0.629270841293},
      {1, 1, 0.794570425308, 0.458745448942},
      {2, 1, 0.794570425308, -0.458745448942},
  };
  for (const Row& r : at_zero) {
    const auto [m, n] = airy_w(airy, Complex{0.0f, 0.0f}, r.kind, r.deriv);
    EXPECT_EQ(n, 0);
    EXPECT_LE(std::abs(to_long(m) - CLong{r.re, r.im}), 4 * eps * std::abs(CLong{r.re, r.im}))
        << "kind " << r.kind << " deriv " << r.deriv;
  }

  // t = 10, kind 1: mu = -zeta is real, about 21.1, so n = 21 and M e^21 is
  // sqrt(pi) Bi(10), M about 0.61.
  const auto [m10, n10] = airy_w(airy, Complex{10.0f, 0.0f}, 1, 0);
  EXPECT_EQ(n10, 21);
  EXPECT_NEAR(m10.re, 0.6124, 1e-4);

  // z = -10 (from t = 10 e^(-i pi/3), kind 1) lies on the negative real axis
  // outside the lattice: both exponentials are kept, with n = 0 and unit scales.
  for (int32_t deriv = 0; deriv <= 1; ++deriv) {
    EXPECT_EQ(airy_w(airy, Complex{5.0f, -8.660254f}, 1, deriv).exponent, 0) << "deriv " << deriv;
  }
}

// kind 2 at conj t reduces to the same z as kind 1 at t, with the opposite
// fold, so its value is the exact conjugate with the same exponent; on the
// real axis the two kinds are conjugate at one t.
TEST(AiryW, KindsAreConjugate) {
  const Complex ts[] = {{0.0f, 0.0f}, {1.5f, 2.0f},  {-3.0f, 1.0f}, {10.0f, 0.0f}, {-10.0f, 0.0f},
                        {5.0f, -8.660254f}, {120.0f, 80.0f}, {-150.0f, -10.0f}, {-4.0f, 0.0f}, {3.0f, 0.0f}};
  for (const Complex& t : ts) {
    for (int32_t deriv = 0; deriv <= 1; ++deriv) {
      AiryW airy;
      const auto [w1, n1] = airy_w(airy, t, 1, deriv);
      const auto [w2, n2] = airy_w(airy, Complex{t.re, -t.im}, 2, deriv);
      EXPECT_EQ(w2, (Complex{w1.re, -w1.im})) << "t " << t.re << " " << t.im << " deriv " << deriv;
      EXPECT_EQ(n2, n1) << "t " << t.re << " " << t.im << " deriv " << deriv;
    }
  }
}

// The cache never changes a value: a sequence of calls on one object returns
// exactly what a fresh object returns for each call. The sequence covers a
// lattice argument (deriv 0 then the cached deriv 1), an asymptotic one (each
// derivative computed, then both served from the cache), the shared key of
// kind 1 at t and kind 2 at conj t, and a return to an earlier argument.
TEST(AiryW, CacheReturnsWhatAFreshEvaluationGives) {
  struct Call {
    Complex t;
    int32_t kind, deriv;
  } calls[] = {
      {{1.5f, 2.0f}, 1, 0},   {{1.5f, 2.0f}, 1, 1},   {{1.5f, 2.0f}, 1, 0},   {{1.5f, -2.0f}, 2, 1},
      {{30.0f, -40.0f}, 1, 0}, {{30.0f, -40.0f}, 1, 1}, {{30.0f, -40.0f}, 1, 0}, {{30.0f, 40.0f}, 2, 1},
      {{5.0f, -8.660254f}, 1, 1}, {{5.0f, -8.660254f}, 1, 0}, {{5.0f, -8.660254f}, 1, 1},
      {{1.5f, 2.0f}, 1, 1},   {{1.5f, 2.0f}, 2, 0},   {{30.0f, -40.0f}, 2, 0},
  };
  AiryW shared;
  for (const Call& c : calls) {
    AiryW fresh;
    const auto [m_shared, n_shared] = airy_w(shared, c.t, c.kind, c.deriv);
    const auto [m_fresh, n_fresh] = airy_w(fresh, c.t, c.kind, c.deriv);
    EXPECT_EQ(m_shared, m_fresh) << "t " << c.t.re << " " << c.t.im << " kind " << c.kind << " deriv " << c.deriv;
    EXPECT_EQ(n_shared, n_fresh) << "t " << c.t.re << " " << c.t.im << " kind " << c.kind << " deriv " << c.deriv;
  }
}

// w1 w2' - w1' w2 = -2i for this normalisation (from the Wronskian of Ai and
// Bi, 1/pi; mpmath gives -2i at t = 1.5 + 2i). Each product carries the error
// bound of its factors.
TEST(AiryW, WronskianOfTheTwoKinds) {
  const Complex ts[] = {{0.0f, 0.0f},    {1.5f, 2.0f},   {-3.0f, 1.0f},      {-2.338f, 0.0f}, {4.0f, 3.0f},
                        {-10.0f, 0.0f},  {-5.9f, 0.4f},  {5.0f, -8.660254f}, {-30.0f, 25.0f}, {-150.0f, -10.0f},
                        {8.0f, 60.0f},   {-60.0f, -0.5f}};
  for (const Complex& t : ts) {
    AiryW airy;
    const auto value = [&airy, &t](int32_t kind, int32_t deriv) {
      return value_of(airy_w(airy, t, kind, deriv));
    };
    const CLong w1 = value(1, 0), w1p = value(1, 1), w2 = value(2, 0), w2p = value(2, 1);
    const CLong wronskian = w1 * w2p - w1p * w2;
    const long double bound = 2 * std::max(1.2e-5L, 4 * eps * (1 + zeta_abs(t))) *
                              (std::abs(w1) * std::abs(w2p) + std::abs(w1p) * std::abs(w2));
    EXPECT_LE(std::abs(wronskian - CLong{0, -2}), bound) << "t " << t.re << " " << t.im;
  }
}

// Continuity across the edge of the lattice region: for arguments t whose
// reduced z lies on either side of an edge (found by walking t across it),
// the lattice and asymptotic values differ by no more than their two error
// bounds and the change of w over the step.
TEST(AiryW, ContinuousAcrossTheLatticeEdge) {
  // Reduced argument of kind 1 as airy_w forms it: t e^(-2 pi i/3), folded up.
  const auto reduced = [](const Complex& t) {
    const Complex z = CExt(t) * CExt(Complex{-0.5f, -0.8660254f});
    return z.im < 0 ? Complex{z.re, -z.im} : z;
  };
  struct Edge {
    CLong z, across;  // a point of the edge and the direction out of the lattice
    const char* what;
  } edges[] = {
      {{7.5L, 0.3L}, {1, 0}, "right edge, column 7 to 8"},
      {{-6.5L, 0.2L}, {-1, 0}, "left edge, column -6 to -7"},
      {{0.3L, 6.35L}, {0, 1}, "top edge Im z = 6.35"},
      {{7.0L, 2.9641L}, {0, 1}, "top of column 7"},
      {{-5.0L, 4.1188L}, {0, 1}, "top of column -5"},
      {{4.6L, 5.2735L}, {0, 1}, "top of column 5"},
  };
  const CLong unrotate{-0.5L, 0.8660254037844386L};  // e^(2 pi i/3)
  for (const Edge& e : edges) {
    Complex t_in, t_out;
    bool found = false, was_inside = false;
    for (int step = -400; step <= 400 && !found; ++step) {
      const CLong t_exact = (e.z + e.across * (step * 1e-7L)) * unrotate;
      const Complex t{static_cast<float>(t_exact.real()), static_cast<float>(t_exact.imag())};
      const bool inside = airy_lattice_cell(reduced(t)).point != nullptr;
      if (step > -400 && was_inside && !inside) {
        t_out = t;
        found = true;
      } else {
        t_in = t;
      }
      was_inside = inside;
    }
    ASSERT_TRUE(found) << e.what;
    for (int32_t deriv = 0; deriv <= 1; ++deriv) {
      AiryW airy;
      const CLong in = value_of(airy_w(airy, t_in, 1, deriv));
      const CLong other = value_of(airy_w(airy, t_in, 1, 1 - deriv));
      const CLong out = value_of(airy_w(airy, t_out, 1, deriv));
      const CLong w = deriv == 0 ? in : other, w_prime = deriv == 0 ? other : in;
      // The change over the step: |w'| |dt| for w, |w''| |dt| = |t w| |dt| for w'.
      const long double slope = deriv == 0 ? std::abs(w_prime) : std::abs(to_long(t_in) * w);
      const long double bound =
          (relative_bound(Region::lattice, t_in) + relative_bound(Region::asymptotic, t_out)) *
              amplitude(w, w_prime, t_in, deriv) +
          slope * std::abs(to_long(t_out) - to_long(t_in));
      EXPECT_LE(std::abs(out - in), bound) << e.what << " deriv " << deriv;
    }
  }
}

// cexp_split against the exponential of the single-precision argument in
// extended precision (the library's cosl and sinl of the whole angle): n is
// Re z truncated toward zero, and w = e^(Re z - n) (cos Im z + i sin Im z) is
// rounded once per component, half an ulp each.
TEST(CexpSplit, IntegerPartAndMantissa) {
  struct Row {
    float re, im;
    int32_t n;
  } rows[] = {
      {0.0f, 0.0f, 0},        {2.5f, 1.0f, 2},          {-2.5f, -3.0f, -2},     {0.99999994f, 0.0f, 0},
      {-0.3f, 0.0f, 0},       {-0.99999994f, 2.0f, 0},  {1000.25f, 7.5f, 1000}, {-88.7f, 0.1f, -88},
      {21.08185f, 0.0f, 21},  {-1333.0f, -250.0f, -1333}, {1.0e9f, 1.0e4f, 1000000000},
      // Angles next to multiples of pi/2, where the reduction cancels most
      // digits, and one beyond the reduction's range.
      {0.5f, 1.5707964f, 0},  {0.5f, -3.1415927f, 0},   {0.5f, 15707.963f, 0},  {0.5f, -4712.389f, 0},
      {0.5f, 2.4e7f, 0},      {0.5f, 3.0e7f, 0},
  };
  for (const Row& r : rows) {
    const auto [w, n] = cexp_split(Complex{r.re, r.im});
    EXPECT_EQ(n, r.n) << r.re << " " << r.im;
    const long double scale = expl(static_cast<long double>(r.re) - r.n);
    const long double re = scale * cosl(r.im), im = scale * sinl(r.im);
    EXPECT_LE(std::abs(w.re - re), eps * std::abs(re)) << r.re << " " << r.im;
    EXPECT_LE(std::abs(w.im - im), eps * std::abs(im)) << r.re << " " << r.im;
  }
}

}  // namespace
}  // namespace terra

#include "terra/diffraction/method_4.hpp"

namespace terra {
namespace {

constexpr int32_t coefficients_stale = 1, coefficients_current = 2;
constexpr int series_terms = 10;

constexpr Complex phase_step{0.7071068f, 0.7071068f};  // e^(i pi/4), each part held to 7 digits
constexpr Complex i_sqrt_pi{0.0f, 1.772454f};         // i sqrt(pi), held to 7 digits

// A real number as a complex one, for adding to a complex sum.
constexpr CExt real(Ext x) { return {x, 0}; }

// A_K = c_K p_K(q) e^(i pi K/4), each evaluated in the grouping written and
// stored once. The factors c_K and the coefficients of p_10 are rationals
// held to 7 digits: 1.333333 = 4/3, 0.5333333 = 8/15, 0.1666667 = 1/6,
// 0.152381 = 16/105, 0.04166667 = 1/24, 0.03386243 = 32/945,
// 0.06772487 = 64/945, 0.05820106 = 11/189, 0.02592593 = 7/270. The powers q^k and the phases e^(i pi K/4) are stored as they
// are formed, each from the stored one before.
void build_coefficients(const Complex& q_imp, std::array<Complex, series_terms>& a) {
  std::array<Complex, series_terms + 1> powers{};  // powers[k] = q^k, k = 1 ... 10
  powers[1] = q_imp;
  for (int k = 2; k <= series_terms; ++k) powers[k] = CExt(powers[k - 1]) * CExt(q_imp);
  const auto Q = [&](int k) { return CExt(powers[static_cast<std::size_t>(k)]); };
  const CExt q = q_imp, e = phase_step, sp = i_sqrt_pi;

  Complex phase = e * e;  // E^2
  const auto Z = [&] { return CExt(phase); };
  const auto advance = [&] { phase = CExt(phase) * e; };

  a[0] = -((q * sp) * e);
  a[1] = -((Q(2) * Z()) * 2.0L);
  advance();
  a[2] = ((Q(3) + real(0.25L)) * sp) * Z();
  advance();
  a[3] = ((0.5L * q + Q(4)) * Z()) * Ext(1.333333f);
  advance();
  a[4] = -(((0.75L * Q(2) + Q(5)) * Z()) * (0.25L * sp));
  advance();
  a[5] = -((((Q(6) + Q(3)) + real(0.21875L)) * Z()) * Ext(0.5333333f));
  advance();
  a[6] = (((1.25L * Q(4) + Q(7)) + 0.84375L * q) * Z()) * (Ext(0.1666667f) * sp);
  advance();
  a[7] = (((1.5L * Q(5) + Q(8)) + 0.84375L * Q(2)) * Z()) * Ext(0.152381f);
  advance();
  a[8] = -(((((1.75L * Q(6) + Q(9)) + 1.25L * Q(3)) + real(0.328125L)) * Z()) * (Ext(0.04166667f) * sp));
  advance();
  a[9] = ((((-Ext(0.03386243f) * Q(10)) - Ext(0.06772487f) * Q(7)) - Ext(0.05820106f) * Q(4)) -
          Ext(0.02592593f) * q) *
         Z();
}

}  // namespace

void calc_method_4(Complex& atten_w, int32_t& flag_m4, const NormParams& norm, Method4Coefficients& coef) {
  if (flag_m4 == coefficients_stale) {
    build_coefficients(norm.q_imp, coef.m4_coef);
    flag_m4 = coefficients_current;
  }

  // The powers of sqrt X accumulate in extended precision, never stored.
  Complex sum{1.0f, 0.0f};
  const Real root_x = sqrt(norm.x_dist);
  Ext power = 1;
  for (const Complex& a : coef.m4_coef) {
    power *= root_x;
    sum = CExt(sum) + CExt(a) * power;
  }
  atten_w = sum;

  // First-order height gains 1 - i q y of the two antennas.
  if (norm.y_lower + norm.y_upper > 0.0f) {
    const CExt q = norm.q_imp;
    const CExt gain_lower = real(1) - CExt{0, norm.y_lower} * q;
    const CExt gain_upper = real(1) - CExt{0, norm.y_upper} * q;
    atten_w = (CExt(sum) * gain_lower) * gain_upper;
  }
}

}  // namespace terra

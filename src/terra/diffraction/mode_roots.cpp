#include "terra/diffraction/mode_roots.hpp"

#include <array>
#include <cstdint>

#include "terra/numeric/convert.hpp"

namespace terra {
namespace {

// Magnitudes of the first eleven zeros, in order of the mode k = 1 ... 11:
// Ai'(-a'_k) = 0 and Ai(-a_k) = 0, held to 7 digits (a_1 to 5).
constexpr int tabulated_modes = 11;
constexpr std::array<float, tabulated_modes> ai_prime_zero = {
    1.018793f, 3.248198f, 4.820099f, 6.163307f, 7.372177f, 8.488487f,
    9.535449f, 10.52766f, 11.47506f, 12.38479f, 13.26222f};
constexpr std::array<float, tabulated_modes> ai_zero = {
    2.3381f, 4.087949f, 5.52056f, 6.786708f, 7.944134f, 9.022651f,
    10.04017f, 11.00852f, 11.93602f, 12.82878f, 13.69149f};

constexpr Complex rotation{0.5f, -0.8660254f};  // e^(-i pi/3), held to 7 digits
constexpr float three_pi_8 = 1.1780972f;        // 3 pi / 8, held to 7 digits
constexpr float one_third = 0.3333333f;         // exponent 1/3 as held
constexpr float ai_prime_zero_corr = 0.1458333f;  // 7/48, held to 7 digits
constexpr float ai_zero_corr = 0.1041667f;        // 5/48, held to 7 digits

// q within about 30 degrees of the real axis: |Im q / Re q| below this.
constexpr float near_real_axis = 0.577f;
// Step multiplier when q is near the real axis, where the path of a root can
// pass close to a pole of its slope (t = q^2, where two roots meet).
constexpr int32_t near_real_step_factor = 16;

enum Form : int32_t { q_near_real = 0, from_q_zero = 1, from_q_infinity = 2 };

// The slope of the root path: 1/(t - v^2) in q (form <= 1), 1/(1 - t v^2) in
// p = 1/q (form >= 2); formed in extended precision, returned as stored.
Complex mode_root_slope(int32_t form, const Complex& t, const Complex& v) {
  const CExt v2 = CExt(v) * CExt(v);
  const CExt one{1, 0};
  if (form <= from_q_zero) return one / (CExt(t) - v2);
  return one / (one - CExt(t) * v2);
}

// Asymptotic magnitude of a zero: (x^2)^(1/3) (1 + corr / x^2), with
// x = (4s + offset) 3pi/8; the power of the square as formed, the square in
// the correction rounded first.
Real asymptotic_zero(int32_t s, int32_t offset, Ext corr) {
  const Real x = static_cast<Ext>(4 * s + offset) * three_pi_8;
  const Ext x2 = x * x;
  const Real x2_stored = x2;
  return powl(x2, one_third) * (1 + corr / x2_stored);
}

}  // namespace

int32_t mode_roots(int32_t s, const Complex& q, Complex& t) {
  const Complex q2 = CExt(q) * CExt(q);

  // Start points: tau' a root of w' (q = 0), tau a root of w (q = infinity).
  Real a_prime, a;
  if (s < tabulated_modes) {
    a_prime = ai_prime_zero[static_cast<std::size_t>(s)];
    a = ai_zero[static_cast<std::size_t>(s)];
  } else {
    a_prime = asymptotic_zero(s, 1, -ai_prime_zero_corr);
    a = asymptotic_zero(s, 3, ai_zero_corr);
  }
  const Complex tau_prime = a_prime * CExt(rotation);
  const Complex tau = a * CExt(rotation);

  // How far the root must move, relative to its start, in q and in 1/q.
  const CExt one{1, 0};
  const Real d1 = abs(one - CExt(q2) / CExt(tau_prime));
  const Real d2 = abs(one - CExt(tau) / CExt(q2));

  // Continued from the zero of w' along q (forms 0 and 1, which differ only
  // in their step count) or from the zero of w along 1/q (form 2). Step
  // counts are formed as reals, so that a count beyond the integer range is
  // an overflow fault rather than a wrapped integer.
  const bool near_real = q.re != 0.0f && fabsl(static_cast<Ext>(q.im) / q.re) < near_real_axis;
  int32_t form, n;
  Complex h;
  if (near_real || d1 < d2) {
    form = near_real ? q_near_real : from_q_zero;
    t = tau_prime;
    const Ext steps = floorl(d1) + 2;
    n = trunc_to_int(near_real ? near_real_step_factor * steps : steps);
    h = CExt(q) / static_cast<Ext>(n);
  } else {
    form = from_q_infinity;
    t = tau;
    n = trunc_to_int(floorl(d2) + 2);
    h = (one / CExt(q)) / static_cast<Ext>(n);
  }

  // Runge-Kutta; the abscissa v advances by half steps, rounded after each.
  // A step is a function of t and v alone: once it leaves both as they were
  // (with N in the hundreds of millions, q near the negative real axis, h/2
  // falls below half an ulp of v and the step below half an ulp of t), every
  // step after it does too, and the steps left are skipped.
  const CExt half_h = CExt(h) / 2.0;
  Complex v;
  for (int32_t step = 0; step < n; ++step) {
    const Complex t_before = t, v_before = v;
    const Complex k1 = CExt(mode_root_slope(form, t, v)) * CExt(h);
    v = CExt(v) + half_h;
    const Complex t2 = CExt(t) + CExt(k1) / 2.0;
    const Complex k2 = CExt(mode_root_slope(form, t2, v)) * CExt(h);
    const Complex t3 = CExt(t) + CExt(k2) / 2.0;
    const Complex k3 = CExt(mode_root_slope(form, t3, v)) * CExt(h);
    v = CExt(v) + half_h;
    const Complex t4 = CExt(t) + CExt(k3);
    const Complex k4 = CExt(mode_root_slope(form, t4, v)) * CExt(h);
    t = CExt(t) + ((2.0 * CExt(k3) + CExt(k4)) + (2.0 * CExt(k2) + CExt(k1))) / 6.0;
    if (same_bits(t, t_before) && same_bits(v, v_before)) return step + 1;
  }
  return n;
}

}  // namespace terra

#include "terra/diffraction/airy_ext.hpp"

#include <cmath>

#include "terra/diffraction/airy_ext_tables.hpp"

namespace terra {
namespace {

// Below this |z| the Taylor series about the lattice, from it on the
// asymptotic expansion: at |z| = 11, |zeta| = 24.3 and the terms of the
// expansion fall below 2e-20 of the first by k = 27 (of the 31 held; the
// smallest term, near k = 49, is 4e-23).
constexpr long double asymptotic_radius = 11.0L;
// A series stops when its new term is below this fraction of its sum in two
// consecutive steps: a few units of the extended rounding.
constexpr long double series_tolerance = 1e-20L;
constexpr int32_t taylor_max_steps = 200;
// The recessive exponential is kept while it is above e^-90 of the dominant
// one; below, it is far under the rounding of the dominant one.
constexpr long double recessive_exponent_limit = 90.0L;

constexpr long double two_thirds = 0.666666666666666666667L;
constexpr long double inv_two_sqrt_pi = 0.282094791773878143474L;  // 1/(2 sqrt(pi))
constexpr long double sqrt_3pi = 3.06998012383946546543L;          // sqrt(3 pi)
constexpr long double sqrt_pi = 1.77245385090551602730L;           // sqrt(pi)
constexpr long double half_sqrt_3 = 0.866025403784438646764L;      // sqrt(3)/2

struct AiPairExt {
  CExt ai, ai_prime;
  int64_t exponent = 0;  // both are the mantissas for e^exponent
};

// Ai and Ai' at z = z0 + h by the Taylor series about the lattice point z0,
// from the Airy equation y'' = z y: with Ai(z0 + h) = sum c_m h^m the terms
// T_m = c_m h^m and D_m = (m+1) c_(m+1) h^m obey
//   T_m = D_(m-1) h / m,   D_m = h (z0 T_(m-1) + h T_(m-2)) / m.
AiPairExt taylor_about_lattice(const CExt& z) {
  const long double column = std::nearbyint(z.re);
  const long double row = std::nearbyint(z.im);
  const auto index = static_cast<std::size_t>((static_cast<int32_t>(column) - airy_ext_first_column) * airy_ext_rows +
                                              static_cast<int32_t>(row));
  const AiryExtLatticePoint& point = airy_ext_grid[index];
  const CExt z0{column, row};
  const CExt h = z - z0;

  CExt t_older = point.ai;             // T_(m-2)
  CExt t_old = point.ai_prime * h;     // T_(m-1)
  CExt d = point.ai * z0 * h;          // D_(m-1)
  CExt sum = t_older + t_old;
  CExt sum_prime = point.ai_prime + d;
  int32_t quiet_steps = 0;
  for (int32_t m = 2; m < taylor_max_steps && quiet_steps < 2; ++m) {
    const CExt t = d * h / static_cast<long double>(m);
    d = h * (z0 * t_old + h * t_older) / static_cast<long double>(m);
    sum = sum + t;
    sum_prime = sum_prime + d;
    const bool quiet = abs_sum(t) <= series_tolerance * abs_sum(sum) &&
                       abs_sum(d) <= series_tolerance * abs_sum(sum_prime);
    quiet_steps = quiet ? quiet_steps + 1 : 0;
    t_older = t_old;
    t_old = t;
  }
  return {sum, sum_prime, 0};
}

// e^x = m e^n with n = x truncated toward zero.
SplitExt exp_split_ext(const CExt& x) {
  const long double n = std::trunc(x.re);
  const long double magnitude = std::exp(x.re - n);
  return {{magnitude * std::cos(x.im), magnitude * std::sin(x.im)}, static_cast<int64_t>(n)};
}

// sum_k c_k x^k with c_k = u_k (deriv 0) or v_k (deriv 1), until a term is
// below the tolerance of the sum in two consecutive steps or the table ends.
CExt asymptotic_sum(const CExt& x, int32_t deriv) {
  CExt sum{1, 0};
  CExt power{1, 0};
  int32_t quiet_steps = 0;
  for (std::size_t k = 1; k < airy_ext_asym_coef.size() && quiet_steps < 2; ++k) {
    power = power * x;
    const long double c = deriv == 0 ? airy_ext_asym_coef[k].u : airy_ext_asym_coef[k].v;
    const CExt term = power * c;
    sum = sum + term;
    quiet_steps = abs_sum(term) <= series_tolerance * abs_sum(sum) ? quiet_steps + 1 : 0;
  }
  return sum;
}

// Ai (deriv 0) or Ai' (deriv 1) at z (Im z >= 0, |z| >= 11) by the
// asymptotic expansion, zeta = (2/3) z^(3/2), f = z^(-1/4) / (2 sqrt(pi)):
//   Ai(z)  = f (e^-zeta sum u_k (-1/zeta)^k + i e^zeta sum u_k zeta^-k),
//   Ai'(z) = f z^(1/2) (-e^-zeta sum v_k (-1/zeta)^k + i e^zeta sum v_k zeta^-k),
// the second exponential only beyond the Stokes line arg z = 2 pi/3 (where
// Im zeta < 0), and only while it is not negligible against the first.
SplitExt asymptotic(const CExt& z, int32_t deriv) {
  const CExt s = sqrt(z);
  const CExt f = CExt{inv_two_sqrt_pi, 0} / sqrt(s);
  const CExt mu = -(two_thirds * (z * s));  // -zeta
  const CExt x = CExt{1, 0} / mu;           // -1/zeta

  const SplitExt dominant = exp_split_ext(mu);
  CExt r = asymptotic_sum(x, deriv) * dominant.mantissa;
  if (deriv == 1) r = -r;
  int64_t exponent = dominant.exponent;

  const bool beyond_stokes_line = mu.im > 0;
  if (beyond_stokes_line && std::fabs(2 * mu.re) < recessive_exponent_limit) {
    const SplitExt other = exp_split_ext(-mu);
    const CExt p = asymptotic_sum(-x, deriv) * other.mantissa;
    const CExt i_p{-p.im, p.re};
    // Both on the larger of the two exponents.
    if (other.exponent > exponent) {
      r = r * std::exp(static_cast<long double>(exponent - other.exponent)) + i_p;
      exponent = other.exponent;
    } else {
      r = r + i_p * std::exp(static_cast<long double>(other.exponent - exponent));
    }
  }
  r = r * f;
  if (deriv == 1) r = r * s;
  return {r, exponent};
}

}  // namespace

SplitExt airy_w_ext(const CExt& t, int32_t kind, int32_t deriv) {
  const CExt rotation{-0.5L, kind == 1 ? -half_sqrt_3 : half_sqrt_3};  // e^(-+2 pi i/3)
  const CExt rotated = t * rotation;
  const bool folded = rotated.im < 0;
  const CExt z = folded ? conj(rotated) : rotated;

  SplitExt ai;
  if (abs(z) < asymptotic_radius) {
    const AiPairExt pair = taylor_about_lattice(z);
    ai = {deriv == 0 ? pair.ai : pair.ai_prime, pair.exponent};
  } else {
    ai = asymptotic(z, deriv);
  }

  // 2 sqrt(pi) e^(-+i pi/6), times the rotation again for the derivative.
  const CExt factor{deriv == 0 ? sqrt_3pi : -sqrt_3pi, kind == 2 ? sqrt_pi : -sqrt_pi};
  return {factor * (folded ? conj(ai.mantissa) : ai.mantissa), ai.exponent};
}

}  // namespace terra

#include "terra/diffraction/airy.hpp"

#include "terra/diffraction/airy_regions.hpp"
#include "terra/numeric/convert.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace {

// The Taylor series reaches a relative 5e-8 of both sums; the asymptotic
// expansion (|z| above about 5.8, |zeta|^2 above about 86 outside the lattice)
// has a truncation error near 5e-8 with its term counts. For
// 2 pi/3 < arg z <= pi the second exponential e^zeta is kept while it is above
// 5e-8 of e^-zeta.
constexpr float series_tolerance = 5e-8f;
constexpr int32_t series_passes_to_stop = 3;
// A finite argument inside its lattice cell stops within 18 terms; a
// non-finite one never meets the tolerance, and stops here.
constexpr int32_t max_taylor_terms = 60;

constexpr float two_thirds = 0.6666667f;        // held to 7 digits
constexpr float inv_two_sqrt_pi = 0.2820948f;   // 1/(2 sqrt(pi)), held to 7 digits
constexpr float two_exp_limit = 8.4056f;        // e^(-2 * 8.4056) is about 5e-8
constexpr int32_t largest_scale_exponent = 43;  // e^(-2 * 43) is still a normal float

// The rotations e^(-+2 pi i/3), held to 7 digits.
constexpr Complex rotation_kind_1{-0.5f, -0.8660254f};
constexpr Complex rotation_kind_2{-0.5f, 0.8660254f};

constexpr float sqrt_3pi = 3.0699799f;  // sqrt(3 pi), held to 8 digits
constexpr float sqrt_pi = 1.7724540f;   // sqrt(pi), held to 8 digits

struct AiPair {
  Complex ai, ai_prime;
};

// Ai and Ai' at z = z0 + h by the Taylor series about the lattice point z0.
// From the Airy equation y'' = z y, with Ai(z0 + h) = sum c_m h^m, the terms
// T_m = c_m h^m and D_m = (m+1) c_(m+1) h^m obey
//   T_m = D_(m-1) h / m,   D_m = h (z0 T_(m-1) + h T_(m-2)) / m.
// The series stops at the third step (not necessarily consecutive) in which
// both new terms are within the tolerance of their sums, or at the term cap.
AiPair taylor_about_lattice(const Complex& z, const AiryLatticeCell& cell) {
  const AiryLatticePoint& point = *cell.point;
  const Complex z0{static_cast<Ext>(cell.column), cell.row * static_cast<Ext>(airy_row_spacing)};
  const Complex h = CExt(z) - CExt(z0);

  Complex t_older = point.ai;                      // T_(m-2)
  Complex t_old = CExt(point.ai_prime) * CExt(h);  // T_(m-1)
  Complex d = CExt(point.ai) * CExt(z0) * CExt(h);
  Complex sum = CExt(t_older) + CExt(t_old);
  Complex sum_prime = CExt(point.ai_prime) + CExt(d);
  Real m = 1.0f;
  int32_t passes = 0;
  while (passes < series_passes_to_stop && m < max_taylor_terms) {
    m = m + 1.0f;
    const Complex t = CExt(d) * CExt(h) / static_cast<Ext>(m);
    sum = CExt(sum) + CExt(t);
    d = CExt(h) * (CExt(z0) * CExt(t_old) + CExt(h) * CExt(t_older)) / static_cast<Ext>(m);
    sum_prime = CExt(sum_prime) + CExt(d);
    if (abs_sum(t) <= series_tolerance * abs_sum(sum) && abs_sum(d) <= series_tolerance * abs_sum(sum_prime)) {
      ++passes;
    }
    t_older = t_old;
    t_old = t;
  }
  return {sum, sum_prime};
}

// Horner sum of c_k x^k, k = K down to 0, each step stored; with negate the
// products are negated, which sums c_k (-x)^k.
Complex asym_sum(int32_t highest, int32_t deriv, const Complex& x, bool negate) {
  const auto coef = [deriv](int32_t k) {
    const AiryAsymCoef& c = airy_asym_coef[static_cast<std::size_t>(k)];
    return deriv == 0 ? c.u : c.v;
  };
  Complex p{coef(highest), 0.0f};
  for (int32_t k = highest - 1; k >= 0; --k) {
    const CExt px = CExt(p) * CExt(x);
    p = CExt{coef(k), 0} + (negate ? -px : px);
  }
  return p;
}

}  // namespace

// Ai (deriv 0) or Ai' (deriv 1) at z by the asymptotic expansion, mantissa
// for the exponent written to n:
//   Ai(z)  = f (e^-zeta sum u_k (-1/zeta)^k + i e^zeta sum u_k zeta^-k),
//   Ai'(z) = f s (-e^-zeta sum v_k (-1/zeta)^k + i e^zeta sum v_k zeta^-k),
// s = sqrt z, f = z^(-1/4) / (2 sqrt(pi)), the second exponential only with
// two_exp_. Both exponentials are scaled by the larger of them, e^n.
Split AiryW::asymptotic(const Complex& z, int32_t deriv) {
  const Complex s = sqrt(CExt(z));
  const Complex f = CExt{inv_two_sqrt_pi, 0} / sqrt(CExt(s));
  const Complex mu = -(two_thirds * (CExt(z) * CExt(s)));  // -zeta
  const Real zeta_abs2 = static_cast<Ext>(mu.re) * mu.re + static_cast<Ext>(mu.im) * mu.im;
  const Split e_split = cexp_split(mu);  // e^-zeta = e e^n0
  const Complex& e = e_split.mantissa;
  const int32_t n0 = e_split.exponent;

  // 2 pi/3 < arg z <= pi: e^zeta matters while Re(-zeta) is small.
  if (mu.im > 0 && mu.re < two_exp_limit) two_exp_ = true;

  Real scale_1 = 1.0f;
  Real scale_2 = 0.0f;
  int32_t n = n0;
  if (two_exp_) {
    if (n0 > 0) {
      scale_2 = n0 <= largest_scale_exponent ? exp_int(-2 * static_cast<int64_t>(n0)) : 0.0L;
    } else {
      n = -n0;
      scale_2 = 1.0f;
      scale_1 = -n0 <= largest_scale_exponent ? exp_int(2 * static_cast<int64_t>(n0)) : 0.0L;
    }
  }

  const int32_t highest = airy_asym_highest_power(zeta_abs2);
  const Complex x = CExt{1, 0} / CExt(mu);  // -1/zeta
  const Complex p1 = asym_sum(highest, deriv, x, false);
  Complex r = CExt(p1) * CExt(e) * static_cast<Ext>(scale_1);
  if (deriv == 1) r = -CExt(r);
  if (two_exp_) {
    const Complex p2 = asym_sum(highest, deriv, x, true);
    const CExt scaled = CExt(p2) * static_cast<Ext>(scale_2);
    r = CExt(r) + CExt{-scaled.im, scaled.re} / CExt(e);
  }
  r = CExt(r) * CExt(f);
  if (deriv == 1) r = CExt(r) * CExt(s);
  return {r, n};
}

Split AiryW::airy_w(const Complex& t, AiryKind kind, int32_t deriv) {
  // Reduce to Ai at z = t e^(-+2 pi i/3) in the closed upper half plane,
  // using Ai(conj z) = conj Ai(z).
  const Complex z_rotated = CExt(t) * CExt(kind == AiryKind::w1 ? rotation_kind_1 : rotation_kind_2);
  const bool folded = z_rotated.im < 0;
  const Complex z = folded ? Complex(conj(CExt(z_rotated))) : z_rotated;

  Complex r;
  int32_t n;
  if (holds_argument_ && z == z_last_ && (deriv == 0 ? r0_valid_ : r1_valid_)) {
    r = deriv == 0 ? r0_ : r1_;
    n = n_last_;
  } else {
    // Same argument without the value: it came from the asymptotic branch,
    // which yields one derivative at a time.
    const bool same_argument = holds_argument_ && z == z_last_;
    if (!same_argument) {
      holds_argument_ = true;
      z_last_ = z;
      r0_valid_ = r1_valid_ = false;
      two_exp_ = false;
    }
    const AiryLatticeCell cell = same_argument ? AiryLatticeCell{} : airy_lattice_cell(z);
    if (cell.point != nullptr) {
      const AiPair sums = taylor_about_lattice(z, cell);
      r0_ = sums.ai;
      r1_ = sums.ai_prime;
      r0_valid_ = r1_valid_ = true;
      r = deriv == 0 ? r0_ : r1_;
      n = 0;
    } else {
      const Split a = asymptotic(z, deriv);
      r = a.mantissa;
      n = a.exponent;
      (deriv == 0 ? r0_ : r1_) = r;
      (deriv == 0 ? r0_valid_ : r1_valid_) = true;
    }
    n_last_ = n;
  }

  // 2 sqrt(pi) e^(-+i pi/6), times the rotation again for the derivative.
  const Complex factor{deriv == 0 ? sqrt_3pi : -sqrt_3pi, kind == AiryKind::w2 ? sqrt_pi : -sqrt_pi};
  const CExt m = folded ? conj(CExt(r)) : CExt(r);
  return {CExt(factor) * m, n};
}

}  // namespace terra

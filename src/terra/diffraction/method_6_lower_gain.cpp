#include "terra/diffraction/method_6_lower_gain.hpp"

#include <algorithm>

#include "terra/numeric/split.hpp"

namespace terra {
namespace {

// |t - y| above which the two-exponential asymptotic form is accurate.
constexpr float asymptotic_min_abs = 4.0f;
// Im/Re of t - y (both negative) above which t - y lies more than 60 degrees
// from the negative real axis, away from the Stokes lines: tan 60 degrees.
constexpr float asymptotic_min_slope = 1.73f;
// Heights below which the fourth-order series in y is accurate: on ray 1 a
// fixed bound, on ray 2 one that shrinks as 1/sqrt|t| along the ray.
constexpr float series_max_y_ray_1 = 0.33f;
constexpr float series_y_scale_ray_2 = 0.6f;

constexpr float two_thirds = 0.6666667f;  // 2/3, held to 7 digits

// t - y: the height subtracted from the real part, stored.
Complex shifted(const Complex& t, Real y) { return Complex(t.re - y, t.im); }

// The Wronskian combination of the Airy-type functions of both kinds.
void multiply_exact(const Complex& t, Real y, const Complex& q, const NodeW1& w1, AiryW& airy, Split& f) {
  const Split b0 = airy.airy_w(t, AiryKind::w2, 0);
  const Split b1 = airy.airy_w(t, AiryKind::w2, 1);
  // w1' - q w1 scaled by e^(-n_w) and w2' - q w2 scaled by e^(-n_b).
  const Complex f1 =
      CExt(w1.dw.mantissa) * exp_int(w1.dw.exponent - w1.w.exponent) - CExt(q) * CExt(w1.w.mantissa);
  const Complex f2 = CExt(b1.mantissa) * exp_int(b1.exponent - b0.exponent) - CExt(q) * CExt(b0.mantissa);
  const Complex ty = shifted(t, y);
  const Split v1 = airy.airy_w(ty, AiryKind::w1, 0);
  const Split v2 = airy.airy_w(ty, AiryKind::w2, 0);
  // The larger of the two exponents is taken out, so both terms stay in range.
  const int32_t common = std::max(v1.exponent + b0.exponent, v2.exponent + w1.w.exponent);
  const CExt bracket = CExt(v2.mantissa) * CExt(f1) * exp_int(v2.exponent + w1.w.exponent - common) -
                       CExt(v1.mantissa) * CExt(f2) * exp_int(v1.exponent + b0.exponent - common);
  f.mantissa = CExt(f.mantissa) * bracket * CExt(Complex(0.0f, -0.5f));
  f.exponent += common;
}

// 1 - q y + (t/2) y^2 - ((q t + 1)/6) y^3 + ((t^2 + 2q)/24) y^4, from
// g'' = (t - y) g with g(t, 0) = 1 and dg/dy(t, 0) = -q, in nested form.
void multiply_series(const Complex& t, Real y, const Complex& q, Complex& f) {
  const CExt tc = t, qc = q, one{1, 0};
  const Ext yv = y;
  const CExt g = one - yv * (qc - yv * (tc / 2 - yv * ((qc * tc + one) / 6 - yv * (tc * tc + 2 * qc) / 24)));
  f = CExt(f) * g;
}

// (sqrt(t) cosh D - q sinh D) / (t (t - y))^(1/4), with e^D = E e^N split so
// that cosh and sinh are formed from E and e^(-2N) / E.
void multiply_asymptotic(const Complex& t, Real y, const Complex& q, Split& f) {
  const Complex ty = shifted(t, y);
  const Complex s0 = sqrt(CExt(t));
  const Complex s1 = sqrt(CExt(ty));
  const Complex zeta_t = two_thirds * CExt(t) * CExt(s0);
  const Complex d = CExt(zeta_t) - CExt(ty) * (two_thirds * CExt(s1));
  const Split e_d = cexp_split(d);
  const CExt e = e_d.mantissa;
  const Complex e2 = CExt{exp_int(-2 * static_cast<int64_t>(e_d.exponent)), 0} / e;
  const Complex g = (e + CExt(e2)) * CExt(s0) - CExt(q) * (e - CExt(e2));
  const Complex s0_s1 = CExt(s0) * CExt(s1);
  f.mantissa = CExt(f.mantissa) * CExt(g) * 0.5L / sqrt(CExt(s0_s1));
  f.exponent += e_d.exponent;
}

}  // namespace

LowerGainForm lower_gain_form(int32_t ray, const Complex& t, Real y) {
  const Real re_ty = t.re - y;
  // A zero real part leaves the quotient undefined; the sector test needs a
  // negative one (Im t is negative along ray 1).
  const bool away_from_stokes_lines = re_ty > 0.0f || (re_ty < 0.0f && t.im / re_ty > asymptotic_min_slope);
  if (ray == 1 && abs(CExt{re_ty, t.im}) > asymptotic_min_abs && away_from_stokes_lines) {
    return LowerGainForm::asymptotic;
  }
  if ((ray == 1 && y < series_max_y_ray_1) || (ray == 2 && series_y_scale_ray_2 / sqrtl(abs(CExt(t))) > y)) {
    return LowerGainForm::series;
  }
  return LowerGainForm::exact;
}

void apply_lower_gain(LowerGainForm form, const Complex& t, Real y, const Complex& q, const NodeW1& w1,
                      AiryW& airy, Split& f) {
  switch (form) {
    case LowerGainForm::asymptotic: return multiply_asymptotic(t, y, q, f);
    case LowerGainForm::series: return multiply_series(t, y, q, f.mantissa);
    case LowerGainForm::exact: return multiply_exact(t, y, q, w1, airy, f);
  }
}

}  // namespace terra

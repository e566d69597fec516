#include "terra/flatearth/method_2_3.hpp"

#include "terra/console/format.hpp"
#include "terra/flatearth/method_2_ext.hpp"
#include "terra/flatearth/werf.hpp"
#include "terra/regime/surface_impedance.hpp"

namespace terra {
namespace {

// u = sqrt(k d) Delta (-1 + i)/2, so that u^2 = -i k d Delta^2 / 2 is the
// numerical distance.
constexpr Complex root_factor{-0.5f, 0.5f};

constexpr Complex minus_i_sqrt_pi{0.0f, -1.772454f};  // -i sqrt(pi), held to 7 digits

// The two first curvature corrections of the flat-earth function, in powers
// of q^-3, for the numerical distance p = u^2:
// T1 = ((1 - v) - (1 + 2p) F) / (4 q^3),
// T2 = (1 - (1 - p) v - 2p + (5/6) p^2 + (p^2/2 - 1) F) / (4 q^6), v = -i sqrt(pi) u.
Complex curvature_corrections(const Complex& f, const Complex& u, const Complex& q) {
  const Complex p = CExt(u) * CExt(u);
  const Complex pp = CExt(p) * CExt(p);
  const Complex q3 = CExt(q) * CExt(q) * CExt(q);
  const Complex q6 = CExt(q3) * CExt(q3);
  const Complex v = CExt(u) * CExt(minus_i_sqrt_pi);
  const CExt one{1.0, 0};

  const Complex t1 = ((one - CExt(v)) - (one + 2.0 * CExt(p)) * CExt(f)) / (4.0 * CExt(q3));
  Complex w = CExt(f) + CExt(t1);

  const CExt sum = (((one - (one - CExt(p)) * CExt(v)) - 2.0 * CExt(p)) + 0.8333333f * CExt(pp)) +
                   (0.5 * CExt(pp) - one) * CExt(f);
  const Complex t2 = sum / (4.0 * CExt(q6));
  w = CExt(w) + CExt(t2);
  return w;
}

// Linear height gain (1 - q y) of an antenna at normalised height y > 0.
Complex height_gain(const Complex& w, const Complex& q, Real y) {
  if (!(y > 0)) return w;
  return (CExt{1.0, 0} - CExt(q) * static_cast<Ext>(y)) * CExt(w);
}

// The largest error of W, as a fraction of |W|, that a printed row tolerates
// (0.09 dB) before the distance is computed again in extended precision.
constexpr Ext largest_significance_loss = 0.01L;

// Relative errors of the single-precision terms: a few roundings of the stored
// lengths, cosines, impedance and reflection coefficient per ray term.
constexpr Ext single_rounding = 0x1p-24L;
constexpr Ext term_error = 4 * single_rounding;

// Relative error of the single-precision error function at u: the degree-8
// series about the grid point nearest to |Re u| + i |Im u| loses up to 6e-4
// at a cell corner (|h| = 0.71) next to the origin, and its remainder falls as
// |h|^9; elsewhere the roundings and the rational form leave about 2e-6.
Ext werf_error(const Complex& u) {
  const Ext x = fabsl(u.re), y = fabsl(u.im);
  constexpr Ext corner_error = 6e-4L, corner_h2 = 0.5L, floor_error = 2e-6L;
  if (!(x < werf_series_limit_re && y < werf_series_limit_im)) return floor_error;
  const Ext hx = x - floorl(x + 0.5L), hy = y - floorl(y + 0.5L);
  const Ext r = (hx * hx + hy * hy) / corner_h2, r2 = r * r;
  return floor_error + corner_error * r2 * r2 * sqrtl(r);  // (|h| / 0.71)^9
}

const console::Format no_significant_value{
    console::lit(" FLAT-EARTH RAYS CANCEL BEYOND EXTENDED PRECISION: RELATIVE ERROR ="), console::E(14, 6),
    console::lit(" - NO VALUE")};

// The single-precision elevated path: W and its estimated error.
struct ElevatedPath {
  Complex w;
  Ext error;  // estimated absolute error of w
};

// Both antennas on a plane: direct ray, ground-reflected ray with the plane
// wave reflection coefficient, and the Norton surface wave
// W = (C1 + C2 e^(-i phi) (Rc + (1 - Rc) F(u2))) / 2.
ElevatedPath elevated_path(const PathParams& path, console::DiagnosticSink& diagnostics) {
  const Real d = path.d_km;
  const Real k = path.k_wave;
  const Real h_sum = path.h_upper_km + path.h_lower_km;
  const Real dd = d * d;
  const Ext h_diff = path.h_upper_km - path.h_lower_km;
  const Real r1 = sqrtl(h_diff * h_diff + dd);                         // direct ray
  const Real r2 = sqrtl(static_cast<Ext>(h_sum) * h_sum + dd);          // reflected ray

  Real phi;
  Ext phi_error;  // absolute, in units of the single rounding
  if ((r2 - r1) / r2 < small_path_difference) {
    phi = k * path.h_lower_km * path.h_upper_km * 2.0f / d;
    phi_error = 2 * phi;
  } else {
    phi = (r2 - r1) * k;
    phi_error = 2 * k * r2;  // the difference of two rounded lengths
  }

  const Real c1 = d / r1;      // cosine of the direct ray's elevation
  const Real c2 = d / r2;      // cosine of the grazing angle psi
  const Real s = h_sum / r2;   // sine of psi
  const Complex delta2 = surface_impedance(path.eps_c, polarisation_of(path.ipol), c2);
  const CExt s_plus = CExt{s, 0} + CExt(delta2);
  const Complex rc = (CExt{s, 0} - CExt(delta2)) / s_plus;
  const Complex u2 = (s_plus / static_cast<Ext>(c2)) * (sqrtl(k * r2) * CExt(root_factor));
  const Complex f2 = flat_earth_f(u2, diagnostics);
  const Complex e = CExt{cos(phi), -sin(phi)} * static_cast<Ext>(c2);

  const CExt reflected = (CExt(rc) + (CExt{1.0, 0} - CExt(rc)) * CExt(f2)) * CExt(e);
  // Bounds that need no square roots: |Rc| <= 1 (the impedance has a positive
  // real part), so |1 - Rc| <= 2, and |F| <= |Re F| + |Im F|.
  const Ext f_size = abs_sum(CExt(f2));
  const ElevatedPathTerms terms{c1, c2, 2 * c2 * f_size, 2 * c2, abs_sum(CExt(f2) - CExt{1.0, 0}),
                                !(abs(CExt(u2)) > flat_earth_asymptotic_switch)};
  return {(reflected + CExt{c1, 0}) * 0.5L,
          elevated_path_error(terms, term_error, single_rounding * phi_error, werf_error(u2))};
}

// The elevated path again in extended precision where the single-precision
// value may be off by more than the largest tolerated loss; without a value
// where even that cannot carry it.
Complex elevated_path_checked(const PathParams& path, Method2State& state, console::DiagnosticSink& diagnostics) {
  const ElevatedPath single = elevated_path(path, diagnostics);
  if (!(single.error > largest_significance_loss * abs(CExt(single.w)))) return single.w;
  state.extended_path = true;
  const ElevatedPathExt extended = elevated_path_ext(path);
  const Ext w_abs = abs(extended.w);
  if (extended.error > largest_significance_loss * w_abs) {
    state.no_value = true;
    // The relative error shown stops at 1e30, within the single-precision range.
    constexpr Ext largest_shown = 1e30L;
    const Ext relative = extended.error < largest_shown * w_abs ? extended.error / w_abs : largest_shown;
    diagnostics.write(no_significant_value, {Real(relative)});
    return Complex{};
  }
  return extended.w;
}

}  // namespace

void calc_method_2_3(Complex& atten_w, const NormParams& norm, const PathParams& path, Method2State& state,
                     console::DiagnosticSink& diagnostics) {
  state = Method2State{};
  if (!(path.d_km > 0)) {
    atten_w = Complex{1.0f, 0.0f};
    return;
  }
  const Real h_sum = path.h_upper_km + path.h_lower_km;
  const bool curved = norm.method_code == Method::flat_earth_curved;
  if (h_sum > 0 && !curved) {
    atten_w = elevated_path_checked(path, state, diagnostics);
    return;
  }

  // Ground path: the flat-earth function at grazing incidence.
  const Real s = sqrtl(path.k_wave * path.d_km);
  const Complex u = (CExt(path.delta_imp) * static_cast<Ext>(s)) * CExt(root_factor);
  const Complex f = flat_earth_f(u, diagnostics);
  if (!curved) {
    atten_w = f;
    return;
  }
  Complex w = curvature_corrections(f, u, norm.q_imp);
  w = height_gain(w, norm.q_imp, norm.y_lower);
  w = height_gain(w, norm.q_imp, norm.y_upper);
  atten_w = w;
}

}  // namespace terra

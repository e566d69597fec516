#include "terra/flatearth/method_2_ext.hpp"

#include "terra/flatearth/werf_ext.hpp"

namespace terra {
namespace {

constexpr Ext asymptotic_tolerance = 0x1p-66L;
constexpr int asymptotic_max_terms = 40;  // 9 reach the tolerance at |u| = 50
constexpr CExt i_sqrt_pi{0, 1.77245385090551602730L};  // i sqrt(pi)
constexpr CExt root_factor{-0.5L, 0.5L};              // sqrt(-i) with the sign of the model's u

// A few roundings of the long-double significand per ray term, and the
// relative error of the extended error function (werf_ext).
constexpr Ext extended_term_error = 4 * 0x1p-64L;
constexpr Ext werf_ext_error = 3e-16L;

// -(t + 3 t^2 + 15 t^3 + ...) = -sum (2n - 1)!! t^n, stopped at the tolerance
// or where the terms of the asymptotic series stop falling.
CExt asymptotic_f(const CExt& u) {
  const CExt t = CExt{0.5L, 0} / (u * u);
  CExt term = t, sum = t;
  Ext last = abs_sum(term);
  for (int n = 2; n <= asymptotic_max_terms; ++n) {
    term = term * t * static_cast<Ext>(2 * n - 1);
    const Ext size = abs_sum(term);
    if (size >= last) break;
    sum = sum + term;
    last = size;
    if (size < asymptotic_tolerance * abs_sum(sum)) break;
  }
  return -sum;
}

CExt impedance_ext(const PathParams& path, Ext c) {
  const CExt eps_c = path.eps_c;
  const CExt z = sqrt(CExt{eps_c.re - c * c, eps_c.im});
  return polarisation_of(path.ipol) == Polarisation::vertical ? z / eps_c : z;
}

}  // namespace

Ext elevated_path_error(const ElevatedPathTerms& terms, Ext term_error, Ext phi_error, Ext werf_error) {
  const Ext ground = terms.reflected + terms.surface;
  const Ext rays = term_error * (terms.direct + ground) + phi_error * ground;
  const Ext from_werf = terms.from_werf ? werf_error * terms.surface_scale * terms.f_minus_one : 0;
  return 0.5L * (rays + from_werf);
}

CExt flat_earth_f_ext(const CExt& u) {
  if (abs(u) > flat_earth_asymptotic_switch) return asymptotic_f(u);
  return werf_ext(u) * u * i_sqrt_pi + CExt{1, 0};
}

ElevatedPathExt elevated_path_ext(const PathParams& path) {
  const Ext d = path.d_km, k = path.k_wave;
  const Ext h_upper = path.h_upper_km, h_lower = path.h_lower_km;
  const Ext h_sum = h_upper + h_lower, h_diff = h_upper - h_lower;
  const Ext r1 = sqrtl(h_diff * h_diff + d * d);  // direct ray
  const Ext r2 = sqrtl(h_sum * h_sum + d * d);    // reflected ray
  // R2 - R1 = 4 h1 h2 / (R1 + R2) without cancellation; its small-angle form
  // where the model takes that.
  const Ext path_difference = 4 * h_upper * h_lower / (r1 + r2);
  const Ext phi = path_difference / r2 < small_path_difference ? k * (2 * h_lower * h_upper / d) : k * path_difference;

  const Ext c1 = d / r1, c2 = d / r2, s = h_sum / r2;
  const CExt delta2 = impedance_ext(path, c2);
  const CExt s_plus = CExt{s, 0} + delta2;
  const CExt rc = (CExt{s, 0} - delta2) / s_plus;
  const CExt u2 = (s_plus / c2) * (sqrtl(k * r2) * root_factor);
  const CExt f2 = flat_earth_f_ext(u2);
  const CExt e = CExt{cosl(phi), -sinl(phi)} * c2;

  const CExt reflected = rc * e;
  const CExt surface_scale = (CExt{1, 0} - rc) * e;
  const CExt surface = surface_scale * f2;
  const ElevatedPathTerms terms{c1, abs(reflected), abs(surface), abs(surface_scale), abs(f2 - CExt{1, 0}),
                                !(abs(u2) > flat_earth_asymptotic_switch)};
  return {(reflected + surface + CExt{c1, 0}) * 0.5L,
          elevated_path_error(terms, extended_term_error, extended_term_error * phi, werf_ext_error)};
}

}  // namespace terra

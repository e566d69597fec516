#include "terra/flatearth/method_2_3.hpp"

#include "terra/regime/surface_impedance.hpp"

namespace terra {
namespace {


// u = sqrt(k d) Delta (-1 + i)/2, so that u^2 = -i k d Delta^2 / 2 is the
// numerical distance.
constexpr Complex root_factor{-0.5f, 0.5f};

constexpr Complex minus_i_sqrt_pi{0.0f, -1.772454f};  // -i sqrt(pi), held to 7 digits

// Below this relative path difference R2 - R1 is taken from its small-angle
// form 2 h1 h2 / d rather than from the difference of two near-equal lengths.
constexpr float small_path_difference = 0.001f;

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

// Both antennas on a plane: direct ray, ground-reflected ray with the plane
// wave reflection coefficient, and the Norton surface wave
// W = (C1 + C2 e^(-i phi) (Rc + (1 - Rc) F(u2))) / 2.
Complex elevated_path(const PathParams& path, console::DiagnosticSink& diagnostics) {
  const Real d = path.d_km;
  const Real k = path.k_wave;
  const Real h_sum = path.h_upper_km + path.h_lower_km;
  const Real dd = d * d;
  const Ext h_diff = path.h_upper_km - path.h_lower_km;
  const Real r1 = sqrtl(h_diff * h_diff + dd);                         // direct ray
  const Real r2 = sqrtl(static_cast<Ext>(h_sum) * h_sum + dd);          // reflected ray

  Real phi;
  if ((r2 - r1) / r2 < small_path_difference) {
    phi = k * path.h_lower_km * path.h_upper_km * 2.0f / d;
  } else {
    phi = (r2 - r1) * k;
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
  return (reflected + CExt{c1, 0}) * 0.5L;
}

}  // namespace

void calc_method_2_3(Complex& atten_w, const NormParams& norm, const PathParams& path, console::DiagnosticSink& diagnostics) {
  if (!(path.d_km > 0)) {
    atten_w = Complex{1.0f, 0.0f};
    return;
  }
  const Real h_sum = path.h_upper_km + path.h_lower_km;
  const bool curved = norm.method_code == Method::flat_earth_curved;
  if (h_sum > 0 && !curved) {
    atten_w = elevated_path(path, diagnostics);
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

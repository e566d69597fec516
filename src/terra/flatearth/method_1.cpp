#include "terra/flatearth/method_1.hpp"

#include "terra/regime/surface_impedance.hpp"

namespace terra {
namespace {

constexpr float max_divergence = 1.0f;  // the sphere never focuses the reflected ray

// Divergence factor of the sphere for the reflected ray: the spreading of a
// ray tube reflected by the sphere relative to one of the same length
// reflected by a plane. c, s: cos and sin of the grazing angle; p1, p2: sines
// of the angles at which the legs meet the antennas below their horizontals.
Real divergence_factor(const PathParams& path, const ReflGeom& geom, Real c, Real s, Real radius_lower,
                       Real radius_upper, Real p1, Real p2) {
  const Real r1 = geom.r_lower_km, r2 = geom.r_upper_km;
  const Ext denominator = (r1 * radius_upper * p2 + r2 * radius_lower * p1) * sin(path.theta) * radius_lower *
                          radius_upper;
  const Real divergence = sqrtl(c * s / denominator) * (r1 + r2) * path.a_eff_km;
  return fminl(max_divergence, divergence);
}

}  // namespace

void calc_method_1(Complex& atten_w, const PathParams& path, ReflGeom& geom, console::DiagnosticSink& diagnostics) {
  Real s;
  refl_geometry(s, path, geom, diagnostics);
  const Real r0 = geom.r_direct_km, r1 = geom.r_lower_km, r2 = geom.r_upper_km;
  const Real s_sq = s * s;
  const Real c = sqrtl(1.0f - s_sq);
  const Real radius_lower = path.a_eff_km + path.h_lower_km;
  const Real radius_upper = path.a_eff_km + path.h_upper_km;

  // Sines and cosines of the central angles from the reflection point to each antenna (law of sines).
  const Real x1 = r1 * c / radius_lower;
  const Real x2 = r2 * c / radius_upper;
  const Real c1 = sqrtl(1.0f - x1 * x1);
  const Real c2 = sqrtl(1.0f - x2 * x2);
  // sin(psi + phi1), sin(psi + phi2): the legs' angles below the antennas' horizontals.
  const Real p1 = s * c1 + c * x1;
  const Real p2 = s * c2 + c * x2;
  const Real divergence = divergence_factor(path, geom, c, s, radius_lower, radius_upper, p1, p2);

  // Plane-wave reflection coefficient of the ground at the grazing angle.
  const CExt impedance = surface_impedance(path.eps_c, polarisation_of(path.ipol), c);
  const CExt sine{s, 0};
  const Complex reflection = (sine - impedance) / (sine + impedance);

  // r1 + r2 - R0, from the reflection condition without the subtraction of nearly equal lengths.
  const Real path_diff_km = (r1 * r2 * s_sq * 4.0f) / (r1 + r2 + r0);
  const Ext phase = path.k_wave * path_diff_km;
  const Complex phase_factor{cosl(phase), -sinl(phase)};

  // Direct ray 1/R0 plus the reflected ray D Rc/(r1 + r2) e^(-ik dR), referred to 2/d over a conducting plane.
  CExt w = ((r0 / (r1 + r2)) * CExt(reflection)) * static_cast<Ext>(divergence);
  w = w * CExt(phase_factor);
  w.re = w.re + 1.0;
  atten_w = ((w * static_cast<Ext>(path.d_km)) * 0.5) / static_cast<Ext>(r0);
}

}  // namespace terra

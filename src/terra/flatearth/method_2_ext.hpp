#pragma once

#include "terra/numeric/complex.hpp"
#include "terra/records/records.hpp"

namespace terra {

// Beyond this |u| the flat-earth function is its asymptotic series; there
// the two forms agree to about 1e-7 while F itself is about 2e-4.
inline constexpr float flat_earth_asymptotic_switch = 50.0f;

// Below this relative path difference R2 - R1 is taken from its small-angle
// form 2 h1 h2 / d.
inline constexpr float small_path_difference = 0.001f;

// The sizes of the elevated path's terms in W = (C1 + C2 e^(-i phi) (Rc + (1 - Rc) F(u2))) / 2.
struct ElevatedPathTerms {
  Ext direct;         // C1
  Ext reflected;      // |C2 e^(-i phi) Rc|
  Ext surface;        // |C2 e^(-i phi) (1 - Rc) F(u2)|
  Ext surface_scale;  // |C2 e^(-i phi) (1 - Rc)|
  Ext f_minus_one;    // |F(u2) - 1| = |sqrt(pi) u2 w(u2)|
  bool from_werf;     // F came from the error function (|u2| <= 50), not the asymptotic series
};

// Estimated absolute error of W from its terms (or bounds on them): each term to a relative
// term_error, the phase of the ground terms to an absolute phi_error, and
// F - 1 to a relative werf_error where the error function gives F.
Ext elevated_path_error(const ElevatedPathTerms& terms, Ext term_error, Ext phi_error, Ext werf_error);

// Flat-earth attenuation function F(u) = 1 + i sqrt(pi) u w(u) in extended
// precision: the asymptotic series -(t + 3 t^2 + 15 t^3 + ...), t = 1/(2 u^2),
// beyond |u| = 50 (summed until a term falls below 2^-66 of the sum), the
// extended error function within.
CExt flat_earth_f_ext(const CExt& u);

// The elevated path of method 2 (direct ray, ground-reflected ray and Norton
// surface wave over a plane) computed again from the stored heights, distance,
// wave number and ground in extended precision: the path difference from
// 4 h1 h2 / (R1 + R2), which has no cancellation, every other quantity as in
// the single-precision path, nothing rounded to single precision.
struct ElevatedPathExt {
  CExt w;
  Ext error;  // estimated absolute error of w
};
ElevatedPathExt elevated_path_ext(const PathParams& path);

}  // namespace terra

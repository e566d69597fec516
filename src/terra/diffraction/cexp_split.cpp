#include "terra/diffraction/airy.hpp"
#include "terra/numeric/convert.hpp"

namespace terra {
namespace {

// pi/2 in three pieces (Cody-Waite): the first two have 30 significant bits,
// so k times either is exact for |k| < 2^24 and the first two subtractions
// below are exact; the third holds the next 62 bits. The remainder of pi/2
// is below 7e-39.
constexpr Ext half_pi_hi = 0x3243f6a9p-29L;
constexpr Ext half_pi_mid = -0x3bd2e7b9p-60L;
constexpr Ext half_pi_lo = -0x33b399d747f23e33p-123L;
constexpr Ext two_over_pi = 0.6366197723675813430755351L;

// Beyond this the quadrant count would no longer fit 24 bits.
constexpr float reduction_limit = 2.5e7f;

struct CosSin {
  Ext cos, sin;
};

// cos x and sin x in extended precision for a single-precision x. The long
// double library functions take a slow general argument reduction for every
// |x| beyond pi/4; an angle that is a float reduces exactly by the pieces of
// pi/2 above, leaving |r| <= pi/4 for the fast path.
CosSin cos_sin(float x) {
  if (!(std::fabs(x) < reduction_limit)) return {cosl(x), sinl(x)};
  // The nearest quadrant count (halves away from zero; either neighbour would do).
  const Ext quadrants = x * two_over_pi;
  const int32_t k = trunc_to_int(quadrants >= 0 ? quadrants + 0.5L : quadrants - 0.5L);
  const Ext r = ((x - k * half_pi_hi) - k * half_pi_mid) - k * half_pi_lo;
  const Ext c = cosl(r), s = sinl(r);
  switch (k & 3) {
    case 0: return {c, s};
    case 1: return {-s, c};
    case 2: return {-c, -s};
    default: return {s, -c};
  }
}

}  // namespace

void cexp_split(const Complex& z, Complex& w, int32_t& n) {
  n = trunc_to_int(z.re);
  const Real r = z.re - static_cast<Ext>(n);
  const Ext scale = expl(r);
  const CosSin angle = cos_sin(z.im);
  w = CExt{scale * angle.cos, scale * angle.sin};
}

}  // namespace terra

#include "terra/diffraction/airy_ext.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace terra {
namespace {

using CLong = std::complex<long double>;

CLong to_long(const CExt& z) { return {z.re, z.im}; }

// A split value M e^n, written as an extended complex on the exponent ref.
CLong on_exponent(const SplitExt& v, int64_t ref) {
  return to_long(v.mantissa) * std::exp(static_cast<long double>(v.exponent - ref));
}

struct SplitRef {
  long double re, im;
  int64_t exponent;
};

struct ValueRow {
  long double t_re, t_im;
  int32_t kind;
  SplitRef w, w_prime;
};

// w of kind 1 or 2 and w' by mpmath's airyai at 40 digits
// (tools/airy_ext_reference.py), at arguments with exact binary components, as
// mantissa * e^exponent with exponent floor(ln |w|), 21 digits.
const ValueRow value_rows[] = {
    {0.0, 0.0, 1, {1.08992906884100558689L, -0.629270841292952726759L, 0}, {2.15986634854543320789L, 1.24699941774631992888L, -1}},  // origin
    {1.5, 2.0, 1, {-0.88164812763296223074L, 0.919924973672683625616L, 0}, {-1.9360667828926218228L, 0.557995894004468773726L, 0}},  // lattice
    {-3.0, 1.0, 2, {-0.818611834464039328617L, -1.35368230816948014252L, 1}, {-0.803895428908297718529L, 0.625642817145280793615L, 2}},  // lattice
    {2.5, -4.0, 1, {1.26777091670206029848L, -0.599291234619949999537L, 0}, {1.16007020468972765767L, -0.533653856180266151125L, 0}},  // lattice
    {-7.0, 0.0, 2, {1.41535420911354332043L, 0.88787042583231802292L, -1}, {0.883115542341343438677L, -1.36657639717813743219L, 0}},  // lattice, real axis
    {10.5, 0.0, 1, {1.10283149926875887909L, -1.08884933051219733173e-20L, 22}, {1.30480194038781361379L, 1.30734918458812090676e-20L, 23}},  // lattice edge, |z| 10.5
    {-5.375, -9.5, 1, {1.15675765618879052461L, -1.04605179444215709646L, 23}, {0.387074300376069040231L, 1.84191839718568712427L, 24}},  // lattice edge, |z| 10.9
    {11.25, 0.0, 1, {1.73931358183413783831L, -1.22159853122097954692e-22L, 24}, {2.13168343577716565337L, 1.51716420589742006951e-22L, 25}},  // asymptotic edge, real t
    {5.625, -9.75, 1, {1.87889381191076310681L, -1.11267481884501235719L, -1}, {2.11750414857826059772L, 1.26019983436509181282L, 0}},  // asymptotic edge, z near the negative axis
    {-11.125, 0.5, 2, {0.991452323124357041189L, 0.396017382854997265744L, 1}, {0.466814818899499027091L, -1.22426526064505254829L, 2}},  // asymptotic edge, near the Stokes line
    {24.5, -42.4375, 1, {-1.63435022404895449231L, 1.08081480146224806525L, -3}, {-1.67071309717906867861L, -0.966872134585338127093L, 1}},  // mode root region, about mode 35
    {65.0, -112.5, 1, {1.51582600010628865171L, -0.952210477481641988774L, -1}, {0.408371037878971363978L, -1.17277023635775989063L, 1}},  // mode root region, about mode 300
    {-535.0, -112.5, 1, {-1.13190657260144760027L, -0.764126418508611685373L, 2605}, {1.02102536121744613107L, -1.21858148721157483314L, 2608}},  // height gain, t_300 - 600
    {-175.5, -42.4375, 1, {-1.16795587941866841052L, -0.542006995200705478415L, 562}, {1.22985889684059656401L, -1.99242628365861777864L, 564}},  // height gain, t_35 - 200
    {-40.0, -8.5, 1, {-2.51332074983697915944L, 0.353635947722340065925L, 52}, {-0.0790468737529125797052L, -2.19448403458926051109L, 54}},  // height gain, method 6 node
    {600.0, 0.0, 1, {1.43296511843596032875L, -1.96672910258603739726e-37L, 9796}, {1.74751298079744690322L, -2.39871998900058689857e-37L, 9799}},  // large real t
    {600.0, 0.0, 2, {1.43296511843596032875L, 1.96672910258603739726e-37L, 9796}, {1.74751298079744690322L, 2.39871998900058689857e-37L, 9799}},  // large real t, kind 2
    {-20.75, -20.75, 2, {-1.21969801665813030701L, -0.381893365851149163237L, -99}, {-1.63682760762453386911L, 1.95625126439884381973L, -98}},  // method 6 ray 2, kind 2
    {30.5, -30.0, 2, {-0.0690783868178002210209L, -1.78660871201531462619L, 72}, {-0.656713899022661199992L, -1.43938889249440745305L, 74}},  // method 6 ray 1, kind 2
    {-300.25, 3.0, 2, {1.25043999164020189772L, 1.21830374318546718511L, 50}, {1.04570169424820604687L, -1.08396341082149174076L, 53}},  // kind 2, upper half plane
};

long double zeta_abs(const CExt& t) { return 2.0L / 3.0L * std::pow(std::abs(to_long(t)), 1.5L); }

// Relative error bounds. |z| = |t| < 11 (lattice): the table entries and the
// series of up to about 40 steps in extended precision, grown by at most
// e^(|z|^(1/2) |h|) over a step of |h| <= 0.71: 4e-18. Beyond: the phase and
// size of e^-zeta are computed from an argument of relative error a few
// units of 5.4e-20, so the error is a few units of 1e-19 times |zeta|.
// Near a zero of w the error scales with the size of the function about it,
// not with |w|: the bounds hold relative to the local amplitude
// |w| + |w'| / sqrt|t| of w and |w'| + |w| sqrt|t| of w' (sqrt|t| at least 1).
long double relative_bound(const CExt& t) {
  return std::abs(to_long(t)) < 11 ? 4e-18L : 4e-18L + 4e-19L * zeta_abs(t);
}

long double amplitude(const CLong& w, const CLong& w_prime, const CExt& t, int32_t deriv) {
  const long double root = std::max(1.0L, std::sqrt(std::abs(to_long(t))));
  return deriv == 0 ? std::abs(w) + std::abs(w_prime) / root : std::abs(w_prime) + std::abs(w) * root;
}

TEST(AiryWExt, AgreesWithMultiplePrecisionValues) {
  for (const ValueRow& row : value_rows) {
    const CExt t{row.t_re, row.t_im};
    const CLong w = CLong{row.w.re, row.w.im} * std::exp(static_cast<long double>(row.w.exponent - row.w_prime.exponent));
    const CLong w_prime{row.w_prime.re, row.w_prime.im};
    for (int32_t deriv = 0; deriv <= 1; ++deriv) {
      const SplitRef& ref = deriv == 0 ? row.w : row.w_prime;
      const CLong expected{ref.re, ref.im};
      const CLong got = on_exponent(airy_w_ext(t, row.kind, deriv), ref.exponent);
      // amplitude on the exponent of w', scaled back to that of ref
      const long double scale = std::exp(static_cast<long double>(row.w_prime.exponent - ref.exponent));
      EXPECT_LE(std::abs(got - expected), relative_bound(t) * amplitude(w, w_prime, t, deriv) * scale)
          << "t " << row.t_re << " " << row.t_im << " kind " << row.kind << " deriv " << deriv;
    }
  }
}

// Arguments over the whole reach of the methods: both half planes, |t| from 0
// to several hundred, with the reduced argument on both sides of the lattice
// radius and of the Stokes line.
std::vector<CExt> sample_arguments() {
  std::vector<CExt> ts;
  for (long double r : {0.3L, 2.0L, 7.5L, 10.99L, 11.01L, 40.0L, 150.0L, 600.0L}) {
    for (int32_t k = 0; k < 24; ++k) {
      const long double angle = (k + 0.37L) * 3.14159265358979323846L / 12;
      ts.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
  }
  return ts;
}

// w1 w2' - w1' w2 = -2i for every t. The check is relative to the size of the
// two products, since where one kind grows the other decays and the two
// products are of the same size.
TEST(AiryWExt, WronskianOfTheTwoKinds) {
  for (const CExt& t : sample_arguments()) {
    const SplitExt w1 = airy_w_ext(t, 1, 0), w1p = airy_w_ext(t, 1, 1);
    const SplitExt w2 = airy_w_ext(t, 2, 0), w2p = airy_w_ext(t, 2, 1);
    // Both products on the exponent n; -2i on it may underflow to zero, where
    // the two products must cancel to the bound.
    const int64_t n = w1.exponent + w2p.exponent;
    const CLong a = to_long(w1.mantissa) * to_long(w2p.mantissa);
    const CLong b = on_exponent(w1p, w1.exponent + w2p.exponent - w2.exponent) * to_long(w2.mantissa);
    const CLong minus_2i = CLong{0, -2} * std::exp(static_cast<long double>(-n));
    EXPECT_LE(std::abs(a - b - minus_2i), 2 * relative_bound(t) * (std::abs(a) + std::abs(b)))
        << "t " << t.re << " " << t.im;
  }
}

// Kind 2 at conj t is the conjugate of kind 1 at t, to the last bit: the
// reduced argument and every step after it are the same.
TEST(AiryWExt, KindsAreConjugate) {
  for (const CExt& t : sample_arguments()) {
    for (int32_t deriv = 0; deriv <= 1; ++deriv) {
      const SplitExt a = airy_w_ext(t, 1, deriv);
      const SplitExt b = airy_w_ext(conj(t), 2, deriv);
      EXPECT_EQ(a.exponent, b.exponent);
      EXPECT_EQ(a.mantissa.re, b.mantissa.re) << "t " << t.re << " " << t.im;
      EXPECT_EQ(a.mantissa.im, -b.mantissa.im) << "t " << t.re << " " << t.im;
    }
  }
}

// Across every edge between two ways of evaluation (lattice radius, the edge
// between two lattice cells, the Stokes line) the value at the far side agrees
// with the Taylor polynomial w + w' d + t w d^2/2 (w'' = t w) from the near side.
TEST(AiryWExt, ContinuousAcrossRegionEdges) {
  struct Edge {
    const char* what;
    CExt z;  // reduced argument on the edge
  };
  const long double pi = 3.14159265358979323846L;
  const Edge edges[] = {
      {"lattice radius, positive axis", {11, 0}},
      {"lattice radius, arg pi/3", {11 * std::cos(pi / 3), 11 * std::sin(pi / 3)}},
      {"lattice radius, Stokes line", {11 * std::cos(2 * pi / 3), 11 * std::sin(2 * pi / 3)}},
      {"lattice radius, negative axis", {-11, 0}},
      {"Stokes line, |z| 20", {20 * std::cos(2 * pi / 3), 20 * std::sin(2 * pi / 3)}},
      {"cell edge", {2.5L, 3.5L}},
      {"cell edge, far corner", {-7.5L, 6.5L}},
  };
  const long double step = 0x1p-36L;
  for (const Edge& edge : edges) {
    for (int32_t kind = 1; kind <= 2; ++kind) {
      // t = z e^(+-2 pi i/3): the argument whose reduction gives z.
      const CExt back{-0.5L, kind == 1 ? 0.866025403784438646764L : -0.866025403784438646764L};
      const CExt direction = CExt{edge.z.re, edge.z.im} / CExt{abs(edge.z), 0};
      const CExt across = edge.what[0] == 'S' ? CExt{-direction.im, direction.re} : direction;
      const CExt z_near = edge.z - across * step, z_far = edge.z + across * step;
      const CExt t_near = z_near * back, t_far = z_far * back;
      const SplitExt w = airy_w_ext(t_near, kind, 0), w_prime = airy_w_ext(t_near, kind, 1);
      const SplitExt far = airy_w_ext(t_far, kind, 0);
      const CLong d = to_long(t_far - t_near);
      const CLong predicted = to_long(w.mantissa) * (1.0L + to_long(t_near) * d * d / 2.0L) +
                              on_exponent(w_prime, w.exponent) * d;
      const long double size = amplitude(to_long(w.mantissa), on_exponent(w_prime, w.exponent), t_near, 0);
      EXPECT_LE(std::abs(on_exponent(far, w.exponent) - predicted), 2 * relative_bound(t_far) * size)
          << edge.what << " kind " << kind;
    }
  }
}

}  // namespace
}  // namespace terra

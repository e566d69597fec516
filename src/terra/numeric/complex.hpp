#pragma once

#include <bit>
#include <cstdint>

#include "terra/numeric/real.hpp"

namespace terra {

// A complex value in extended precision: the working form of every complex
// formula. Products and quotients use the plain formulas: on operands that
// came from single-precision values the extended range cannot overflow.
struct CExt {
  Ext re = 0;
  Ext im = 0;
};

// A stored complex value: two single-precision reals, real part first.
// Storing a CExt rounds each component once.
struct Complex {
  float re = 0.0f;
  float im = 0.0f;

  constexpr Complex() = default;
  constexpr Complex(Real re_part, Real im_part) : re(re_part.value()), im(im_part.value()) {}
  constexpr Complex(const CExt& z) : re(static_cast<float>(z.re)), im(static_cast<float>(z.im)) {}

  constexpr operator CExt() const { return {re, im}; }
  friend constexpr bool operator==(const Complex&, const Complex&) = default;
};

// Whether two stored values are the same bits (a zero's sign included).
inline bool same_bits(const Complex& a, const Complex& b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

constexpr CExt operator+(const CExt& a, const CExt& b) { return {a.re + b.re, a.im + b.im}; }
constexpr CExt operator-(const CExt& a, const CExt& b) { return {a.re - b.re, a.im - b.im}; }
constexpr CExt operator-(const CExt& a) { return {-a.re, -a.im}; }
constexpr CExt operator*(const CExt& a, const CExt& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
constexpr CExt operator/(const CExt& a, const CExt& b) {
  const Ext den = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / den, (a.im * b.re - a.re * b.im) / den};
}

// A real factor scales both components.
constexpr CExt operator*(const CExt& a, Ext s) { return {a.re * s, a.im * s}; }
constexpr CExt operator*(Ext s, const CExt& a) { return {s * a.re, s * a.im}; }
constexpr CExt operator/(const CExt& a, Ext s) { return {a.re / s, a.im / s}; }

constexpr CExt conj(const CExt& z) { return {z.re, -z.im}; }

// |Re z| + |Im z|: the size measure of convergence and zero tests.
inline Ext abs_sum(const CExt& z) { return fabsl(z.re) + fabsl(z.im); }

// Modulus in extended precision (no overflow for single-precision inputs).
inline Ext abs(const CExt& z) { return sqrtl(z.re * z.re + z.im * z.im); }

// Principal square root: real part not negative, the imaginary part takes the
// sign of Im z. Each branch avoids subtracting nearly equal values.
inline CExt sqrt(const CExt& z) {
  if (z.re == 0 && z.im == 0) return {0, z.im};
  const Ext r = abs(z);
  if (z.re >= 0) {
    const Ext s = sqrtl(0.5L * (r + z.re));
    return {s, z.im / (2 * s)};
  }
  const Ext s = sqrtl(0.5L * (r - z.re));
  return {fabsl(z.im) / (2 * s), std::signbit(z.im) ? -s : s};
}

// Complex exponential e^Re z (cos Im z + i sin Im z).
inline CExt exp(const CExt& z) {
  const Ext m = expl(z.re);
  return {m * cosl(z.im), m * sinl(z.im)};
}

}  // namespace terra

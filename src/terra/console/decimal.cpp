#include "terra/console/decimal.hpp"

#include <array>
#include <bit>

namespace terra::console {
namespace {

using u128 = unsigned __int128;

// 5^0 ... 5^27, the powers of five that fit in 64 bits.
constexpr int pow5_limit = 27;
constexpr std::array<uint64_t, pow5_limit + 1> pow5 = [] {
  std::array<uint64_t, pow5_limit + 1> table{};
  table[0] = 1;
  for (int i = 1; i <= pow5_limit; ++i) table[i] = table[i - 1] * 5;
  return table;
}();

// A 192-bit unsigned integer, least significant word first: wide enough for
// a 24-bit significand times 5^54.
struct Wide {
  uint64_t word[3];
};

Wide multiply(u128 a, uint64_t b) {
  const u128 low = static_cast<u128>(static_cast<uint64_t>(a)) * b;
  const u128 high = static_cast<u128>(static_cast<uint64_t>(a >> 64)) * b + (low >> 64);
  return {{static_cast<uint64_t>(low), static_cast<uint64_t>(high), static_cast<uint64_t>(high >> 64)}};
}

// floor(n / 2^shift) for a quotient known to fit in 64 bits.
uint64_t shift_right(const Wide& n, int shift) {
  const int index = shift / 64;
  const int bits = shift % 64;
  if (index >= 3) return 0;
  uint64_t result = n.word[index] >> bits;
  if (bits != 0 && index + 1 < 3) result |= n.word[index + 1] << (64 - bits);
  return result;
}

// floor(significand x 2^binary_exp x 10^scale), exactly. 10^scale is split
// into 5^scale x 2^scale so that only the power of five is multiplied out.
uint64_t scaled_floor(uint32_t significand, int binary_exp, int scale) {
  if (scale < 0) {
    // Values of 10^8 and above: the binary exponent is then at least -scale,
    // so the dividend is an integer below 2^128.
    const int q = -scale;
    const u128 divisor = q <= pow5_limit ? u128{pow5[q]} : static_cast<u128>(pow5[pow5_limit]) * pow5[q - pow5_limit];
    const u128 dividend = static_cast<u128>(significand) << (binary_exp - q);
    return static_cast<uint64_t>(dividend / divisor);
  }
  const int first = scale <= pow5_limit ? scale : pow5_limit;
  const Wide product = multiply(static_cast<u128>(significand) * pow5[first], pow5[scale - first]);
  const int shift = binary_exp + scale;
  if (shift >= 0) return product.word[0] << shift;  // small values times a power of ten: no overflow
  return shift_right(product, -shift);
}

}  // namespace

DecimalDigits exact_decimal(float value) {
  constexpr uint32_t ten_pow_held = 100'000'000;  // 10^8: one digit more than held
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> 23) & 0xffu;
  const uint32_t fraction = bits & 0x7fffffu;
  const uint32_t significand = biased == 0 ? fraction : fraction | 0x800000u;
  const int binary_exp = biased == 0 ? -149 : static_cast<int>(biased) - 150;
  if (significand == 0) return {0, 0, false};

  // |v| lies in [2^(top-1), 2^top); floor((top-1) log10 2) + 1 is then the
  // decimal exponent or one below it. 78913 / 2^18 is log10 2 to 7 digits,
  // exact enough over the float exponents.
  const int top = std::bit_width(significand) + binary_exp;
  int exponent = (((top - 1) * 78913) >> 18) + 1;
  uint64_t leading = scaled_floor(significand, binary_exp, decimal_digits_held - exponent);
  if (leading >= ten_pow_held) {
    leading /= 10;  // floor(floor(x) / 10) = floor(x / 10): still exact
    ++exponent;
  }
  return {static_cast<uint32_t>(leading), exponent, (bits >> 31) != 0};
}

}  // namespace terra::console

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

}  // namespace

// 10^scale is split into 5^scale x 2^scale so that only the power of five is
// multiplied out.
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

}  // namespace terra::console

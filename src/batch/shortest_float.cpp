#include "batch/shortest_float.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "batch/shortest_float_tables.hpp"

namespace terra::batch {
namespace {

__extension__ using uint128 = unsigned __int128;

// A value as digits 10^exponent.
struct Decimal {
  std::uint64_t digits;
  int exponent;
};

// floor(q log10 2), floor(log10(3/4 2^q)) and floor(e log2 10) as
// fixed-point products (log10 2 and log10(3/4) to 18 bits, log2 10 to 19),
// exact for the exponents of single precision (|q| <= 149, |e| <= 45).
constexpr int floor_log10_pow2(int q) { return (q * 78913) >> 18; }
constexpr int floor_log10_three_quarters_pow2(int q) { return (q * 78913 - 32752) >> 18; }
constexpr int floor_log2_pow10(int e) { return (e * 1741647) >> 19; }

// x g / 2^95 rounded to odd: the integer part, its last bit set when a
// fraction was cut. The 31 bits below the point take g's excess over 10^-k
// (below an eighth of their last), so an exact quotient stays exact and an
// inexact one is marked; then comparing with an even number is exact.
std::uint64_t round_to_odd(std::uint64_t g, std::uint64_t x) {
  const auto high = static_cast<std::uint64_t>((uint128{g} * x) >> 64);
  constexpr std::uint64_t below_point = (std::uint64_t{1} << 31) - 1;
  return (high >> 31) | (((high & below_point) + below_point) >> 31);
}

// The shortest decimal inside the rounding interval of v = c 2^q (c > 0),
// the nearest to v among the shortest, the even one on a tie. Scaled by
// 10^-k, the interval is 1 to 10 units wide: so it holds at most one
// multiple of ten, the answer if there is one (its digits may end in more
// zeros), and else one or more integers, of which the answer is the nearest
// to v (never a multiple of ten, which would have been found first). Both
// are formed and one chosen without a branch: which one it is follows no
// pattern, and a mispredicted branch costs more than the other choice.
Decimal shortest_decimal(std::uint32_t c, int q) {
  constexpr std::uint32_t hidden_bit = 1u << 23;
  constexpr int q_min = -149;
  // The bounds of an odd significand read back to its neighbours.
  const std::uint64_t exclusive = c & 1;
  // In quarters of 2^q: v, and half the spacing to each neighbour, which is
  // half as far below a power of two (but for the smallest normal).
  const std::uint64_t cb = std::uint64_t{c} << 2;
  const bool narrow_below = c == hidden_bit && q > q_min;
  const std::uint64_t cbl = narrow_below ? cb - 1 : cb - 2;
  const std::uint64_t cbr = cb + 2;
  const int k = narrow_below ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
  // 10^-k = g 2^(e - 63): so x 2^h g / 2^95 is (x / 4) 2^q 10^-k in quarters.
  const int h = q + floor_log2_pow10(-k) + 32;
  const std::uint64_t g = ten_to_minus_k[k - shortest_float_k_min];
  const std::uint64_t vb = round_to_odd(g, cb << h);
  const std::uint64_t vbl = round_to_odd(g, cbl << h);
  const std::uint64_t vbr = round_to_odd(g, cbr << h);
  const auto above_lower = [&](std::uint64_t n) { return vbl + exclusive <= n << 2; };
  const auto below_upper = [&](std::uint64_t n) { return (n << 2) + exclusive <= vbr; };

  const std::uint64_t s = vb >> 2;
  const std::uint64_t tens = s / 10;
  // The interval being narrower than ten, only one of these can hold.
  const bool tens_inside = above_lower(10 * tens);
  const bool one_more_ten_inside = below_upper(10 * tens + 10);
  const bool s_inside = above_lower(s);
  const bool s_plus_one_inside = below_upper(s + 1);
  // v against s + 1/2, in quarters
  const auto above_half = static_cast<std::int64_t>(vb - ((2 * s + 1) << 1));
  const std::uint64_t nearest = above_half < 0 || (above_half == 0 && s % 2 == 0) ? s : s + 1;
  const std::uint64_t units = s_inside && s_plus_one_inside ? nearest : s_inside ? s : s + 1;
  const bool in_tens = tens_inside || one_more_ten_inside;
  return {in_tens ? tens + one_more_ten_inside : units, k + in_tens};
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

std::uint64_t pair(std::uint32_t n) {
  std::uint16_t digits;
  std::memcpy(&digits, digit_pairs + 2 * n, 2);
  return digits;
}

// The text is assembled in registers, eight characters at a time, the first
// in the lowest byte, and stored whole: no text is read back from memory
// just written (which would stall on the store), and no store has a
// variable length (which would be a call).
static_assert(std::endian::native == std::endian::little);

void store8(char* to, std::uint64_t text) { std::memcpy(to, &text, 8); }

// The eight decimal digits of n < 10^8, leading zeros and all.
std::uint64_t eight_digits(std::uint32_t n) {
  const std::uint32_t high = n / 10000, low = n % 10000;
  return pair(high / 100) | pair(high % 100) << 16 | pair(low / 100) << 32 | pair(low % 100) << 48;
}

constexpr std::uint64_t powers_of_ten[] = {1,          10,          100,          1000,          10000,
                                           100000,     1000000,     10000000,     100000000,     1000000000,
                                           10000000000, 100000000000, 1000000000000, 10000000000000,
                                           100000000000000, 1000000000000000};

// The number of decimal digits of 0 < n < 10^16: from its bit length times
// log10 2 (1233 / 4096, a little above), which is that number or one more.
int decimal_length(std::uint64_t n) {
  const int estimate = static_cast<int>((std::bit_width(n) * 1233) >> 12);
  return estimate + 1 - (n < powers_of_ten[estimate]);
}

// The digits of 0 < n < 10^8 with no leading zero.
std::uint64_t significant_digits(std::uint32_t n, int count) { return eight_digits(n) >> (8 * (8 - count)); }

// Writes 0 < n < 10^14; returns the end.
char* write_whole(char* out, std::uint64_t n) {
  const auto high = static_cast<std::uint32_t>(n / 100000000), low = static_cast<std::uint32_t>(n % 100000000);
  if (high == 0) {
    const int count = decimal_length(low);
    store8(out, significant_digits(low, count));
    return out + count;
  }
  const int count = decimal_length(high);
  store8(out, significant_digits(high, count));
  store8(out + count, eight_digits(low));
  return out + count + 8;
}

}  // namespace

char* write_shortest(char* out, float value) {
  constexpr std::uint32_t fraction_bits = (1u << 23) - 1;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xff;
  const std::uint32_t fraction = bits & fraction_bits;
  if (biased == 0xff) return std::to_chars(out, out + shortest_float_length, value).ptr;  // inf, nan
  *out = '-';
  out += bits >> 31;
  if (biased == 0 && fraction == 0) {
    *out++ = '0';
    return out;
  }
  // value = c 2^q, a subnormal's exponent that of the smallest normal
  const std::uint32_t c = biased == 0 ? fraction : fraction | (fraction_bits + 1);
  const int q = (biased == 0 ? 1 : static_cast<int>(biased)) - 150;

  Decimal d = shortest_decimal(c, q);
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  const int count = decimal_length(d.digits);  // 1 to 9
  const int point = count + d.exponent;          // digits before the point in fixed form; 0 or less: none
  // d.ddde+XX: a float's exponent has two digits
  const int scientific_length = count + (count > 1 ? 1 : 0) + 4;
  const int fixed_length = d.exponent >= 0 ? point : point > 0 ? count + 1 : 2 - d.exponent;

  if (d.exponent >= 0 && fixed_length <= scientific_length) {
    // A whole number (below 10^14 here) is written exactly: its shortest
    // digits are only its leading ones.
    return write_whole(out, q >= 0 ? std::uint64_t{c} << q : c >> -q);
  }
  // The digits as a first one and the eight or fewer after it.
  const auto digits = static_cast<std::uint32_t>(d.digits);
  const std::uint64_t low_eight = eight_digits(digits % 100000000);
  const std::uint64_t up_to_eight = low_eight >> (8 * (8 - std::min(count, 8)));
  const char first = count == 9 ? static_cast<char>('0' + digits / 100000000) : static_cast<char>(up_to_eight);
  const std::uint64_t rest = count == 9 ? low_eight : up_to_eight >> 8;
  if (fixed_length > scientific_length) {
    out[0] = first;
    out[1] = '.';
    store8(out + 2, rest);
    out += count > 1 ? count + 1 : 1;
    const int exponent = point - 1;
    out[0] = 'e';
    out[1] = exponent < 0 ? '-' : '+';
    const std::uint64_t exponent_digits = pair(static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent));
    std::memcpy(out + 2, &exponent_digits, 2);
    return out + 4;
  }
  if (point > 0) {
    // ddd.ddd: the point after the first digit and point - 1 of the rest
    *out++ = first;
    const int before = point - 1;
    store8(out, rest);
    out[before] = '.';
    store8(out + before + 1, rest >> (8 * before));
    return out + count;
  }
  // 0.ddd, 0.0ddd, ...: the shorter form has at most three zeros after the point
  std::memcpy(out, "0.000", 5);
  out += 2 - point;
  *out++ = first;
  store8(out, rest);
  return out + count - 1;
}

}  // namespace terra::batch

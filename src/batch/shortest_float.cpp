#include "batch/shortest_float.hpp"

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
// the nearest to v among the shortest, the even one on a tie; its digits
// may end in zeros. Scaled by 10^-k, the interval is 1 to 10 units wide:
// so it holds at most one multiple of ten, the answer if there is one, and
// else one or more integers, of which the answer is the nearest to v.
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
  const auto inside = [&](std::uint64_t n) { return vbl + exclusive <= n << 2 && (n << 2) + exclusive <= vbr; };

  const std::uint64_t s = vb >> 2;
  const std::uint64_t s10 = s / 10 * 10;
  const bool s10_inside = inside(s10);
  if (s10_inside != inside(s10 + 10)) return {s10_inside ? s10 : s10 + 10, k};
  const bool s_inside = inside(s);
  if (s_inside != inside(s + 1)) return {s_inside ? s : s + 1, k};
  // Both: v against s + 1/2, in quarters.
  const auto above_half = static_cast<std::int64_t>(vb - ((2 * s + 1) << 1));
  return {above_half < 0 || (above_half == 0 && s % 2 == 0) ? s : s + 1, k};
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of n, written backwards to end; returns their start.
char* digits_before(char* end, std::uint64_t n) {
  while (n >= 100) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n >= 10) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * n, 2);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

char* copy(char* out, const char* first, std::size_t count) {
  std::memcpy(out, first, count);
  return out + count;
}

}  // namespace

char* write_shortest(char* out, float value) {
  constexpr std::uint32_t fraction_bits = (1u << 23) - 1;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xff;
  const std::uint32_t fraction = bits & fraction_bits;
  if (biased == 0xff) return std::to_chars(out, out + shortest_float_length, value).ptr;  // inf, nan
  if (bits >> 31) *out++ = '-';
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
  char buffer[20];
  char* const digits_end = buffer + sizeof buffer;
  const char* digits = digits_before(digits_end, d.digits);
  const int count = static_cast<int>(digits_end - digits);
  const int point = count + d.exponent;  // digits before the point in fixed form; 0 or less: none
  // d.ddde+XX: a float's exponent has two digits
  const int scientific_length = count + (count > 1 ? 1 : 0) + 4;
  const int fixed_length = d.exponent >= 0 ? point : point > 0 ? count + 1 : 2 - d.exponent;

  if (fixed_length > scientific_length) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = copy(out, digits + 1, static_cast<std::size_t>(count - 1));
    }
    const int exponent = point - 1;
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    return copy(out, digit_pairs + 2 * (exponent < 0 ? -exponent : exponent), 2);
  }
  if (d.exponent >= 0) {
    // A whole number (below 10^14 here) is written exactly: its shortest
    // digits are only its leading ones.
    const std::uint64_t whole = q >= 0 ? std::uint64_t{c} << q : c >> -q;
    const char* first = digits_before(digits_end, whole);
    return copy(out, first, static_cast<std::size_t>(digits_end - first));
  }
  if (point > 0) {
    out = copy(out, digits, static_cast<std::size_t>(point));
    *out++ = '.';
    return copy(out, digits + point, static_cast<std::size_t>(count - point));
  }
  *out++ = '0';
  *out++ = '.';
  std::memset(out, '0', static_cast<std::size_t>(-point));
  out += -point;
  return copy(out, digits, static_cast<std::size_t>(count));
}

}  // namespace terra::batch

// Compares the Fw.d conversion with the one it replaced (kept below as
// `previous`, the digit-at-a-time layout from an appended field) over every
// single-precision bit pattern, both signs, NaNs and infinities included, for
// every Fw.d the program declares: those of a table row (F9.2, F8.1, F6.1,
// F7.2) first, then the prompts', the report header's and the diagnostics'.
// Prints each field's count of differing texts and the first difference; the
// exit status is 1 if any differed. A one-off proof for a change of the digit
// path, not a test.
// Usage: fixed_field_compare [THREADS], by default 8.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "terra/console/decimal.hpp"
#include "terra/console/fields.hpp"

namespace previous {

using terra::console::decimal_digits_held;
using terra::console::DecimalDigits;
using terra::console::exact_decimal;

constexpr int significant_digits_shown = 7;

constexpr std::array<uint32_t, decimal_digits_held + 1> pow10 = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
// Multiplying by 10^p is split into 5^p, taken from here, and 2^p, which is added to the binary
// shift in floor_times_power_of_ten.
constexpr std::array<uint64_t, decimal_digits_held + 1> pow5 = {1,     5,      25,      125,      625,
                                                               3'125, 15'625, 78'125, 390'625};

// Stands for 0.DIGITS times 10^exponent, so a positive exponent is the number of whole digits.
// length counts the digits held, and places to their right are shown as zeros.
struct ShownDigits {
  uint32_t digits;
  int length;
  int exponent;
};

// Cuts to kept + 1 digits and rounds on the last of them; kept must be below decimal_digits_held.
// A carry through all digits collapses to a single 1: 9996 with kept = 3 gives 1000, returned as
// digit 1 with the exponent one higher. With kept = 0 a first digit of 5 or more becomes 1 one
// place up, and a smaller one leaves no digits.
ShownDigits round_half_up(const DecimalDigits& value, int kept) {
  const uint32_t with_next = value.leading / pow10[decimal_digits_held - kept - 1];
  const uint32_t digits = with_next / 10 + (with_next % 10 >= 5 ? 1 : 0);
  if (digits == pow10[kept]) return {1, 1, value.exponent + 1};
  return {digits, kept, value.exponent};
}

// Fills a blank field from right to left, so whatever is not written stays as left padding.
// Nothing checks the left edge: callers compare the length with the width first. The string must
// not grow while this object lives, because at_ points into its buffer.
class FieldText {
 public:
  FieldText(std::string& out, int width) {
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(width), ' ');
    at_ = out.data() + start + width;
  }
  void put(char c) { *--at_ = c; }
  void fill(char c, int count) {
    if (count <= 0) return;
    at_ -= count;
    std::memset(at_, c, static_cast<std::size_t>(count));
  }
  // Writes digit positions from..to, counted from 1 at the most significant. It uses up
  // shown.digits from the low end, so the decimals must be written before the whole part.
  void digits(ShownDigits& shown, int from, int to) {
    const int zeros_from = std::max(from, shown.length + 1);
    fill('0', to - zeros_from + 1);
    for (int p = std::min(to, shown.length); p >= from; --p) {
      put(static_cast<char>('0' + shown.digits % 10));
      shown.digits /= 10;
    }
  }

 private:
  char* at_;
};

void append_unshowable(std::string& out, int width) {
  if (width > 0) out.append(static_cast<std::size_t>(width), '*');
}

void append_fixed(std::string& out, const DecimalDigits& value, int width, int decimals) {
  // Less than a tenth of the last place: shown as zero without a sign. With two decimals -0.0004
  // gives ".00", while -0.004 goes on below and gives "-.00".
  if (value.exponent < -decimals) {
    const int length = decimals == 0 ? 2 : 1 + decimals;
    if (length > width) return append_unshowable(out, width);
    FieldText text(out, width);
    text.fill('0', decimals);
    text.put('.');
    if (decimals == 0) text.put('0');
    return;
  }
  // Digits wanted down to the last decimal. At most seven come from the value: 1234567890 with two
  // decimals wants 12 and shows 1234568000.00.
  const int n = value.exponent + decimals;
  ShownDigits shown = round_half_up(value, std::min(n, significant_digits_shown));
  const int e = shown.exponent;
  // A carry adds one position. Digits 9996 with exponent 1 and two decimals round to 1 with
  // exponent 2, so the count goes from 3 to 4 and the text is 10.00.
  const int shown_count = n + (e - value.exponent);
  const bool lone_zero = e == 0 && shown_count == 0;
  const int length = (value.negative ? 1 : 0) + (lone_zero ? 1 : 0) + std::max(e, 0) + 1 + decimals;
  if (length > width) return append_unshowable(out, width);
  FieldText text(out, width);
  text.digits(shown, std::max(e, 0) + 1, shown_count);
  text.fill('0', -e);
  text.put('.');
  if (e > 0) text.digits(shown, 1, e);
  if (lone_zero) text.put('0');
  if (value.negative) text.put('-');
}

constexpr int all_digits_max_decimals = significant_digits_shown;
// Indexed by decimals: below 10^(7 - decimals) the seven significant digits reach the last
// decimal, so no zero padding is needed.
constexpr std::array<float, all_digits_max_decimals + 1> all_digits_limit = {1e7f, 1e6f, 1e5f, 1e4f,
                                                                              1e3f, 1e2f, 1e1f, 1e0f};

bool shows_all_digits(float value, int decimals) {
  return decimals >= 0 && decimals <= all_digits_max_decimals && std::fabs(value) < all_digits_limit[decimals];
}

// Exact floor of magnitude * 10^power in integers. The magnitude must be non-negative, since a
// sign bit would end up in biased. The product stays below 2^43, so a right shift of 64 or more,
// undefined in C++, can be answered with 0. For 0.125 and power 3, 2^23 * 125 shifted right by 23
// gives 125.
uint32_t floor_times_power_of_ten(float magnitude, int power) {
  const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
  const uint32_t biased = bits >> 23;
  const uint64_t significand = biased == 0 ? bits : (bits & 0x7fffffu) | 0x800000u;
  const int shift = (biased == 0 ? -149 : static_cast<int>(biased) - 150) + power;
  const uint64_t product = significand * pow5[power];
  if (shift >= 0) return static_cast<uint32_t>(product << shift);
  return shift > -64 ? static_cast<uint32_t>(product >> -shift) : 0;
}

void append_fixed_all_digits(std::string& out, float value, int width, int decimals) {
  const uint32_t with_next = floor_times_power_of_ten(std::fabs(value), decimals + 1);
  if (with_next == 0) return previous::append_fixed(out, DecimalDigits{0, 0, false}, width, decimals);
  // Half up on the one extra digit: 0.125 with two decimals has with_next 125, giving 13 and the
  // text ".13".
  uint32_t shown = (with_next + 5) / 10;
  const bool negative = std::signbit(value);
  // Counts digits left of the point: 1235 with two decimals passes 100 and 1000, giving 2. The
  // bound on the sum keeps the index inside pow10.
  int whole_digits = 0;
  while (decimals + whole_digits < decimal_digits_held && shown >= pow10[decimals + whole_digits]) ++whole_digits;
  const bool lone_zero = whole_digits == 0 && decimals == 0;
  const int length = (negative ? 1 : 0) + (lone_zero ? 1 : 0) + whole_digits + 1 + decimals;
  if (length > width) return append_unshowable(out, width);
  FieldText text(out, width);
  for (int i = 0; i < decimals; ++i, shown /= 10) text.put(static_cast<char>('0' + shown % 10));
  text.put('.');
  for (; shown != 0; shown /= 10) text.put(static_cast<char>('0' + shown % 10));
  if (lone_zero) text.put('0');
  if (negative) text.put('-');
}

void append_fixed(std::string& out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return append_unshowable(out, width);
  if (shows_all_digits(value, decimals)) return append_fixed_all_digits(out, value, width, decimals);
  // Qualified because argument-dependent lookup on DecimalDigits would also search terra::console.
  previous::append_fixed(out, exact_decimal(value), width, decimals);
}

}  // namespace previous

namespace {

struct Field {
  int width;
  int decimals;
};
// Decimals run from 1 to 4 here, so the lone-zero layout for no decimals is not exercised.
constexpr std::array<Field, 11> fields = {
    {{9, 2}, {8, 1}, {6, 1}, {7, 2}, {4, 1}, {5, 1}, {5, 3}, {6, 3}, {6, 4}, {7, 1}, {8, 3}}};

struct Tally {
  uint64_t differing = 0;
  uint64_t first = 0;  // the lowest differing bit pattern + 1, 0 if none
};

// Every bit pattern b with b % threads == index.
Tally compare(const Field& field, unsigned index, unsigned threads) {
  Tally tally;
  std::string now, before;
  // The counter is 64 bits wide so that it can pass 0xffffffff; a 32-bit one would wrap and loop
  // for ever.
  for (uint64_t b = index; b <= 0xffffffffu; b += threads) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(b));
    now.clear();
    before.clear();
    terra::console::append_fixed(now, value, field.width, field.decimals);
    previous::append_fixed(before, value, field.width, field.decimals);
    if (now != before) {
      if (tally.differing++ == 0) tally.first = b + 1;
    }
  }
  return tally;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and is raised to one thread.
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::max(1, std::atoi(argv[1]))) : 8u;
  bool any = false;
  for (const Field& field : fields) {
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      // t is captured by value because the loop changes it. Each worker writes its own slot of a
      // vector already at full size, so no lock is needed.
      workers.emplace_back([&, t] { tallies[t] = compare(field, t, threads); });
    }
    for (std::thread& worker : workers) worker.join();
    uint64_t differing = 0, first = 0;
    for (const Tally& tally : tallies) {
      differing += tally.differing;
      // Threads interleave the patterns, so the lowest difference overall is the minimum of their
      // firsts, with 0 skipped as "none".
      if (tally.first != 0 && (first == 0 || tally.first < first)) first = tally.first;
    }
    std::printf("F%d.%d: 2^32 values, %llu differing", field.width, field.decimals,
                static_cast<unsigned long long>(differing));
    if (first != 0) std::printf(" (first: bit pattern 0x%08llx)", static_cast<unsigned long long>(first - 1));
    std::printf("\n");
    std::fflush(stdout);
    any = any || differing != 0;
  }
  return any ? 1 : 0;
}

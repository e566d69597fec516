#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "terra/numeric/real.hpp"

namespace terra::console {

// A data field descriptor: Fw.d, Ew.d, Iw or Aw.
enum class FieldKind { fixed, exponent, integer, text };
struct FieldSpec {
  FieldKind kind;
  int width;
  int digits;  // decimals of Fw.d and Ew.d; 0 for Iw and Aw
};

// One item of a format. Repeat counts and parenthesised groups are expanded
// when the format is declared, so the engine sees a flat list.
struct FormatItem {
  enum class Kind { literal, skip, record_end, field };
  Kind kind;
  std::string_view text;  // literal
  int columns = 0;        // nX
  FieldSpec field{FieldKind::text, 0, 0};
};

// A format: the items of one write, declared once and read like the text it prints.
class Format {
 public:
  Format(std::initializer_list<Format> parts);
  explicit Format(std::vector<FormatItem> items) : items_(std::move(items)) {}
  const std::vector<FormatItem>& items() const { return items_; }

 private:
  std::vector<FormatItem> items_;
};

// Builders for the items of a format.
Format lit(std::string_view text);       // literal text, written unchanged
Format skip(int columns);                // nX
Format slash();                          // "/": end the record, start a new one
Format F(int width, int decimals);       // Fw.d
Format E(int width, int decimals);       // Ew.d
Format I(int width);                     // Iw
Format A(int width);                     // Aw
Format repeat(int count, const Format& group);  // r(group) and rF.., rE..

// A value of a write's value list. A complex value supplies two reals.
struct Value {
  enum class Kind { real, integer, text, unshowable };
  Kind kind;
  float real = 0.0f;
  int32_t integer = 0;
  std::string_view text;

  Value(Real r) : kind(Kind::real), real(r.value()) {}
  Value(float r) : kind(Kind::real), real(r) {}
  Value(int32_t i) : kind(Kind::integer), integer(i) {}
  Value(std::string_view s) : kind(Kind::text), text(s) {}

  // A value that no field can show (a decibel value of a zero field): its
  // field is filled with asterisks.
  static Value unshowable() { return Value(Kind::unshowable); }

 private:
  explicit Value(Kind k) : kind(k) {}
};

}  // namespace terra::console

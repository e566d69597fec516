#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "terra/console/format.hpp"

namespace terra::console {

// One field of a fixed record: Fw.d after its columns of blanks.
struct FixedField {
  int blanks;
  int width;
  int decimals;
};

// A record of Fw.d fields alone, each after its columns of blanks: the shape
// of a table row. It is declared once, as a constant, so that
// Console::write_fixed builds it straight into the output with every width
// and count of decimals known to the compiler, and format() gives the same
// record to the format engine. It starts with blanks, so that its carriage
// control is a blank, and each field has a width and 0 <= d < w: a record
// declared otherwise does not compile.
template <std::size_t N>
class FixedRecord {
 public:
  consteval explicit FixedRecord(const std::array<FixedField, N>& fields) : fields_(fields) {
    if (N == 0 || fields[0].blanks < 1) throw "a fixed record starts with blanks";
    for (const FixedField& field : fields) {
      if (field.blanks < 0 || field.decimals < 0 || field.decimals >= field.width) throw "a field is Fw.d, d < w";
    }
  }

  constexpr const std::array<FixedField, N>& fields() const { return fields_; }

  // The record's characters, the carriage control included.
  constexpr std::size_t length() const {
    std::size_t length = 0;
    for (const FixedField& field : fields_) length += static_cast<std::size_t>(field.blanks + field.width);
    return length;
  }

  // The same record as a format: nX Fw.d for each field.
  Format format() const {
    std::vector<FormatItem> items;
    for (const FixedField& field : fields_) {
      for (const Format& part : {skip(field.blanks), F(field.width, field.decimals)})
        items.insert(items.end(), part.items().begin(), part.items().end());
    }
    return Format(std::move(items));
  }

 private:
  std::array<FixedField, N> fields_;
};

}  // namespace terra::console

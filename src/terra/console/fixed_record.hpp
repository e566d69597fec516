#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "terra/console/format.hpp"

namespace terra::console {

// A record of Fw.d fields alone, each after its columns of blanks: the shape
// of a table row. It is compiled from the Format that declares the record,
// so that the record is declared once, and Console::write_fixed writes it
// straight into the output, without the format engine and with no text in
// between.
class FixedRecord {
 public:
  struct Field {
    int blanks;  // columns of blanks before the field
    int width;
    int decimals;
  };
  static constexpr std::size_t max_fields = 8;

  // format must be nX and Fw.d items only, start with nX (so that the
  // carriage control is a blank) and have at most max_fields fields; blanks
  // after the last field are dropped, as a write drops them. Anything else
  // throws std::invalid_argument.
  explicit FixedRecord(const Format& format);

  std::span<const Field> fields() const { return {fields_.data(), count_}; }
  // The record's characters, the carriage control included.
  std::size_t length() const { return length_; }

 private:
  std::array<Field, max_fields> fields_{};
  std::size_t count_ = 0;
  std::size_t length_ = 0;
};

}  // namespace terra::console

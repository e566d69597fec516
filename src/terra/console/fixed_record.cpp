/*
 * Flattens a format's items into fields that each carry the blanks before them, throwing
 * std::invalid_argument for any other shape.
 */
#include "terra/console/fixed_record.hpp"

#include <stdexcept>

namespace terra::console {

FixedRecord::FixedRecord(const Format& format) {
  const auto& items = format.items();
  // The emptiness test comes first because front() needs an item.
  if (items.empty() || items.front().kind != FormatItem::Kind::skip || items.front().columns < 1) {
    throw std::invalid_argument("a fixed record starts with blanks");
  }
  int blanks = 0;
  for (const FormatItem& item : items) {
    // Adjacent skips add up: 1X, 2X, F8.3 stores one field with 3 blanks and adds 11 to length_.
    if (item.kind == FormatItem::Kind::skip && item.columns >= 0) {
      blanks += item.columns;
      continue;
    }
    if (item.kind != FormatItem::Kind::field || item.field.kind != FieldKind::fixed || item.field.width < 0) {
      throw std::invalid_argument("a fixed record holds blanks and Fw.d fields only");
    }
    // Tested before the store, so exactly max_fields fields still pass.
    if (count_ == max_fields) throw std::invalid_argument("a fixed record has too many fields");
    fields_[count_++] = Field{blanks, item.field.width, item.field.digits};
    length_ += static_cast<std::size_t>(blanks + item.field.width);
    blanks = 0;
  }
}

}  // namespace terra::console

#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "terra/console/fields.hpp"
#include "terra/console/format.hpp"

namespace terra::console {

// Builds the records of one write of format from values and hands each to
// show(record) in turn: literals and fields append text, nX leaves blanks
// that appear only if something follows them in the same record, "/" ends
// the record and starts the next. When the values run out the write stops at
// the next data field; the record it was building is still shown. record is
// the caller's buffer, kept for its capacity.
template <class Show>
void build_records(const Format& format, std::initializer_list<Value> values, std::string& record, Show&& show) {
  record.clear();
  std::size_t pending_blanks = 0;
  auto next_value = values.begin();
  auto place = [&] {
    record.append(pending_blanks, ' ');
    pending_blanks = 0;
  };
  for (const FormatItem& item : format.items()) {
    if (item.kind == FormatItem::Kind::field && next_value == values.end()) break;
    switch (item.kind) {
      case FormatItem::Kind::literal:
        place();
        record.append(item.text);
        break;
      case FormatItem::Kind::skip:
        pending_blanks += static_cast<std::size_t>(item.columns);
        break;
      case FormatItem::Kind::record_end:
        show(record);
        record.clear();
        pending_blanks = 0;
        break;
      case FormatItem::Kind::field:
        place();
        append_field(record, item.field, *next_value++);
        break;
    }
  }
  show(record);
}

// The text a record shows on its line: what follows its carriage-control
// character.
inline std::string_view record_text(std::string_view record) { return record.empty() ? record : record.substr(1); }

}  // namespace terra::console

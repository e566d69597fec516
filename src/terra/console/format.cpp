/*
 * Builds formats as flat item lists: the small builders each return a one-item Format, while the
 * initializer-list constructor and repeat join lists by copying their items in order. A literal
 * item holds only a view of its text, so those characters must outlive the format.
 */
#include "terra/console/format.hpp"

namespace terra::console {

Format::Format(std::initializer_list<Format> parts) {
  for (const Format& part : parts) items_.insert(items_.end(), part.items_.begin(), part.items_.end());
}

Format lit(std::string_view text) {
  return Format({FormatItem{FormatItem::Kind::literal, text}});
}

Format skip(int columns) {
  return Format({FormatItem{FormatItem::Kind::skip, {}, columns}});
}

Format slash() { return Format({FormatItem{FormatItem::Kind::record_end, {}}}); }

namespace {
Format field(FieldKind kind, int width, int digits) {
  return Format({FormatItem{FormatItem::Kind::field, {}, 0, FieldSpec{kind, width, digits}}});
}
}  // namespace

Format F(int width, int decimals) { return field(FieldKind::fixed, width, decimals); }
Format E(int width, int decimals) { return field(FieldKind::exponent, width, decimals); }
Format I(int width) { return field(FieldKind::integer, width, 0); }
Format A(int width) { return field(FieldKind::text, width, 0); }

Format repeat(int count, const Format& group) {
  std::vector<FormatItem> items;
  // A count of zero or less gives an empty format; repeat(2, {I(3), skip(1)}) gives four items:
  // I3, 1X, I3, 1X.
  for (int i = 0; i < count; ++i) items.insert(items.end(), group.items().begin(), group.items().end());
  return Format(std::move(items));
}

}  // namespace terra::console

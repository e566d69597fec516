// Temporary conversions: replaced by the exact ones.
#include "terra/console/fields.hpp"

#include <cstdio>

namespace terra::console {

void append_unshowable(std::string& out, int width) { out.append(static_cast<std::size_t>(width), '*'); }

static void pad(std::string& out, const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return append_unshowable(out, width);
  out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  out += text;
}

void append_fixed(std::string& out, float value, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
  pad(out, buf, width);
}

void append_exponent(std::string& out, float value, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", decimals, static_cast<double>(value));
  pad(out, buf, width);
}

void append_integer(std::string& out, int32_t value, int width) { pad(out, std::to_string(value), width); }

void append_text(std::string& out, std::string_view value, int width) {
  if (static_cast<int>(value.size()) >= width) {
    out.append(value.substr(0, static_cast<std::size_t>(width)));
    return;
  }
  pad(out, std::string(value), width);
}

void append_field(std::string& out, const FieldSpec& spec, const Value& value) {
  if (value.kind == Value::Kind::unshowable) return append_unshowable(out, spec.width);
  switch (spec.kind) {
    case FieldKind::fixed: return append_fixed(out, value.real, spec.width, spec.digits);
    case FieldKind::exponent: return append_exponent(out, value.real, spec.width, spec.digits);
    case FieldKind::integer: return append_integer(out, value.integer, spec.width);
    case FieldKind::text: return append_text(out, value.text, spec.width);
  }
}

}  // namespace terra::console

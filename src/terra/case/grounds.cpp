/*
 * Holds one constant table of named grounds that serves the listing, the lookup and the error
 * message, so a changed entry shows in all three.
 */
#include "terra/grounds.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace terra {
namespace {

// The eleven ground types of the standard ground-wave curves, in the curves'
// order, with their conductivity (S/m) and relative permittivity.
constexpr std::array<Ground, 11> grounds{{
    {"sea-low", 1.0, 80.0, "sea water of low salinity"},
    {"sea", 5.0, 70.0, "sea water of average salinity"},
    {"fresh-water", 3e-3, 80.0, "fresh water"},
    {"land", 3e-2, 40.0, "land, 30 mS/m"},
    {"wet", 1e-2, 30.0, "wet ground"},
    {"land-3ms", 3e-3, 22.0, "land, 3 mS/m"},
    {"medium-dry", 1e-3, 15.0, "medium dry ground"},
    {"dry", 3e-4, 7.0, "dry ground"},
    {"very-dry", 1e-4, 3.0, "very dry ground"},
    {"ice-1c", 3e-5, 3.0, "fresh-water ice at -1 degree C"},
    {"ice-10c", 1e-5, 3.0, "fresh-water ice at -10 degrees C"},
}};

}  // namespace

std::span<const Ground> named_grounds() { return grounds; }

// Matches the name exactly: "Sea" or " sea" finds nothing, so parse_ground trims blanks first. The
// result is a copy of the entry.
std::optional<Ground> find_ground(std::string_view name) {
  const auto found = std::ranges::find(grounds, name, &Ground::name);
  if (found == grounds.end()) return std::nullopt;
  return *found;
}

// Builds the exception without throwing it, which lets parse_ground reuse its text.
InvalidInput unknown_ground(std::string_view name) {
  std::string message = "unknown ground \"" + std::string(name) + "\"; the grounds are ";
  for (const Ground& ground : grounds) {
    // Comparing addresses singles out the first entry, so the list reads "sea-low, sea, ..." with
    // no leading comma.
    if (&ground != grounds.data()) message += ", ";
    message += ground.name;
  }
  return InvalidInput("ground", message);
}

}  // namespace terra

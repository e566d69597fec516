/*
 * Translates between polarisation values and their names, and builds the error for a name that
 * find_polarisation does not recognise.
 */
#include "terra/polarisation_names.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace terra {
namespace {

// The text, in any case, is the lower-case word.
bool same_letters(std::string_view text, std::string_view lower_case) {
  return std::ranges::equal(text, lower_case, [](char x, char y) {
    // The cast matters because tolower is undefined for negative char values; only x is lowered,
    // so y must already be lower case.
    return std::tolower(static_cast<unsigned char>(x)) == y;
  });
}

}  // namespace

std::optional<Polarisation> find_polarisation(std::string_view name) {
  if (same_letters(name, "vertical") || same_letters(name, "v") || name == "1") return Polarisation::vertical;
  if (same_letters(name, "horizontal") || same_letters(name, "h") || name == "2") return Polarisation::horizontal;
  return std::nullopt;
}

std::string_view polarisation_name(Polarisation polarisation) {
  return polarisation == Polarisation::vertical ? "vertical" : "horizontal";
}

// Returns the exception without throwing it; the throw is left to the caller.
InvalidInput unknown_polarisation(std::string_view name) {
  return InvalidInput("polarisation",
                      "polarisation must be vertical, horizontal, v, h, 1 or 2, got \"" + std::string(name) + "\"");
}

}  // namespace terra

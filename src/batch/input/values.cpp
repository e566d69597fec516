#include "batch/input/values.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "batch/output/utf8_text.hpp"
#include "terra/grounds.hpp"
#include "terra/polarisation_names.hpp"

namespace terra::batch {
std::string quoted(std::string_view text) {
  std::string out = "\"";
  append_visible(out, text);
  out += '"';
  return out;
}

std::string_view trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> split_list(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(separator);
    parts.push_back(trim(text.substr(0, end)));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

double parse_number(std::string_view text) {
  const std::string_view number = trim(text);
  double value = 0;
  const char* const end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  // from_chars also reads "inf" and "nan", which are no values of a case.
  if (number.empty() || error == std::errc::invalid_argument || stop != end || std::isnan(value))
    throw BadValue("expected a number, got " + quoted(text));
  if (error == std::errc::result_out_of_range || !(std::fabs(value) <= std::numeric_limits<float>::max()))
    throw BadValue("number " + quoted(number) + " is beyond the single-precision range");
  return value;
}

double parse_k_factor(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return parse_number(text);
  const auto positive = [&](std::string_view part) {
    double value = 0;
    try {
      value = parse_number(part);
    } catch (const BadValue&) {
    }
    if (!(value > 0))
      throw BadValue("expected a number or a ratio of two positive numbers such as 4/3, got " + quoted(text));
    return value;
  };
  const double numerator = positive(text.substr(0, slash));
  return numerator / positive(text.substr(slash + 1));
}

Polarisation parse_polarisation(std::string_view text) {
  if (const auto polarisation = find_polarisation(trim(text))) return *polarisation;
  throw BadValue(unknown_polarisation(visible(text)).what());
}

GroundConstants parse_ground(std::string_view text) {
  const auto ground = find_ground(trim(text));
  if (!ground) throw BadValue(unknown_ground(visible(text)).what());
  return {ground->sigma_sm, ground->eps_r};
}

Heights parse_heights(std::string_view text) {
  const auto parts = split_list(text);
  if (parts.size() != 2) throw BadValue("expected two heights lower,upper in m, got " + quoted(text));
  return {parse_number(parts[0]), parse_number(parts[1])};
}

DistanceRange parse_distances(std::string_view text, double default_step_km) {
  const auto parts = split_list(text);
  if (parts.size() == 1) {
    const double d_km = parse_number(parts[0]);
    return {d_km, default_step_km, d_km};
  }
  if (parts.size() != 3)
    throw BadValue("expected first,increment,last or one distance in km, got " + quoted(text));
  return {parse_number(parts[0]), parse_number(parts[1]), parse_number(parts[2])};
}

std::vector<PathSection> parse_path(std::string_view text) {
  std::vector<PathSection> sections;
  for (const std::string_view part : split_list(text)) {
    const std::size_t colon = part.rfind(':');
    if (colon == std::string_view::npos)
      throw BadValue("a path section is ground:length_km, got " + quoted(part));
    const std::string_view ground = trim(part.substr(0, colon));
    const double length_km = parse_number(part.substr(colon + 1));
    const auto constants = split_list(ground, '/');
    if (constants.size() == 2) {
      sections.push_back({parse_number(constants[0]), parse_number(constants[1]), length_km});
    } else {
      const GroundConstants named = parse_ground(ground);
      sections.push_back({named.sigma_sm, named.eps_r, length_km});
    }
  }
  return sections;
}

}  // namespace terra::batch

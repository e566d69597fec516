#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "terra/mixed_path.hpp"
#include "terra/terra.hpp"

namespace terra::batch {

// A value that cannot be read: what() says what was expected and what was
// given. The caller prefixes the option or the file position.
class BadValue : public std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The text of a value as given, quoted for a message: its visible text (an
// ill-formed UTF-8 sequence or a control character, a line feed too, as
// U+FFFD).
std::string quoted(std::string_view text);

// A finite decimal number within the single-precision range, the whole text
// (blanks around it allowed).
double parse_number(std::string_view text);

// A k factor: a number, or a ratio of two positive numbers such as 4/3.
double parse_k_factor(std::string_view text);

// vertical, horizontal, v, h (any case), 1 or 2.
Polarisation parse_polarisation(std::string_view text);

// The conductivity and permittivity of a ground named by the text.
struct GroundConstants {
  double sigma_sm, eps_r;
};
GroundConstants parse_ground(std::string_view text);

// "lower,upper", in metres.
struct Heights {
  double lower_m, upper_m;
};
Heights parse_heights(std::string_view text);

// "first,increment,last" or a single distance d (a range of one row: d, the
// default increment, d).
DistanceRange parse_distances(std::string_view text, double default_step_km);

// "ground:length,..." where ground is a name or sigma/eps, lengths in km.
std::vector<PathSection> parse_path(std::string_view text);

// The comma-separated parts of a list value, blanks around each removed.
std::vector<std::string_view> split_list(std::string_view text, char separator = ',');

std::string_view trim(std::string_view text);

}  // namespace terra::batch

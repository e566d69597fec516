#pragma once

namespace terra {

// The polarisation of a case, by the number the dialog takes for it.
enum class Polarisation { vertical = 1, horizontal = 2 };

// The method that computed a distance, by the code the method selection gives it.
enum class Method {
  ray_optics = 1,             // direct and ground-reflected rays
  flat_earth = 2,             // flat earth with surface wave
  flat_earth_curved = 3,      // flat earth with a curvature correction
  small_distance_series = 4,  // power series in the normalised distance
  residue_series = 5,         // sum of the earth's diffraction modes
  contour_integral = 6,       // numerical integration of the diffraction integral
};

}  // namespace terra

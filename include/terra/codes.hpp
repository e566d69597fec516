#pragma once

// The codes a case is described by, shared by the public engine and the
// core's own records and methods: one definition of each, in the numbers the
// dialog and the method selection use. It includes nothing, so that the core
// takes its vocabulary from here without depending on the engine's interface.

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

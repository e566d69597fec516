/*
 * Computes the ground's impedance as one complex square root, divided by eps_c only when the
 * polarisation is vertical.
 */
#include "terra/regime/surface_impedance.hpp"

namespace terra {

Complex surface_impedance(const Complex& eps_c, Polarisation polarisation, Real c) {
  const CExt z{eps_c.re - c * c, eps_c.im};
  Complex impedance = sqrt(z);
  if (polarisation == Polarisation::vertical) impedance = impedance / eps_c;
  return impedance;
}

}  // namespace terra

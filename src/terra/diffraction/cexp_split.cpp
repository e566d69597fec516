#include "terra/diffraction/airy.hpp"
#include "terra/numeric/convert.hpp"

namespace terra {

void cexp_split(const Complex& z, Complex& w, int32_t& n) {
  n = trunc_to_int(z.re);
  const Real r = z.re - static_cast<Ext>(n);
  const Ext scale = expl(r);
  w = CExt{scale * cosl(z.im), scale * sinl(z.im)};
}

}  // namespace terra

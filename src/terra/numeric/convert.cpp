#include "terra/numeric/convert.hpp"

namespace terra {

int32_t floor_to_int(Ext x) { return trunc_to_int(floorl(x)); }

}  // namespace terra

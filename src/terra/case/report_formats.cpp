/*
 * Defines the heading layouts printed above a result table.
 */
#include "terra/case/report_formats.hpp"

namespace terra {

using namespace console;

// Values must come in field order; both pol_label words fill the ten columns of A(10), so the ERP
// text does not shift.
const Format report_header{slash(), skip(15), lit("HALO CALCULATION FOR "), A(20), slash(),
                           skip(4), lit("FREQUENCY ="), F(8, 3), lit(" MHZ, "), A(10),
                           lit(" POLARIZATION.   ERP ="), F(7, 2), lit(" KW"), slash(),
                           lit(" GROUND CONSTANTS: ("), F(6, 4), lit(","), F(4, 1),
                           lit("). (EFFECTIVE RADIUS)/(TRUE RADIUS) ="), F(6, 3), slash(),
                           skip(7), lit(" LOWER ANTENNA AT"), F(8, 1), lit(" M, HIGHER ANTENNA AT"), F(8, 1),
                           lit(" M"), slash()};
// Without a closing slash, the record is shown when build_records reaches the end.
const Format column_header{skip(10), lit("  DIS,KM"), skip(5), lit("E, DBU"), skip(4), lit(" TX LOSS, DB "),
                           skip(3), lit("FS TX LOSS")};

}  // namespace terra

"""Every wrong type is refused with TypeError and every wrong value with
ValueError, each naming the argument and the rule; no string or complex number
is taken for a number. (The values the engine refuses, with the batch
command's text: test_table.py and test_mixed_path.py.)"""

import fractions

import numpy as np
import pytest

import terra

NUMBER = "must be a real number, got"
DISTANCES = ("d_km must be a number or a list or array of numbers in km, or terra.distances(first_km, step_km, "
             "last_km), got")
SECTION = "(ground, length_km) or (sigma_sm, eps_r, length_km)"
GROUND = "a name of terra.GROUNDS or a pair (sigma_sm, eps_r)"

REFUSALS = [
    # The case's numbers, in each function that takes them.
    (lambda: terra.table("5"), TypeError, f"freq_mhz {NUMBER} str '5'"),
    (lambda: terra.table(None), TypeError, f"freq_mhz {NUMBER} None"),
    (lambda: terra.table(True), TypeError, f"freq_mhz {NUMBER} bool True"),
    (lambda: terra.table(np.complex128(1 + 1j)), TypeError, f"freq_mhz {NUMBER} complex128 (1+1j)"),
    (lambda: terra.table(1.0, erp_kw=[1.0]), TypeError, f"erp_kw {NUMBER} list [1.0]"),
    (lambda: terra.table(1.0, k_factor=1j), TypeError, f"k_factor {NUMBER} complex 1j"),
    (lambda: terra.table(1.0, sigma_sm="0.1"), TypeError, f"sigma_sm {NUMBER} str '0.1'"),
    (lambda: terra.table(1.0, eps_r=b"10"), TypeError, f"eps_r {NUMBER} bytes b'10'"),
    (lambda: terra.table(1.0, h_lower_m=np.bool_(False)), TypeError, f"h_lower_m {NUMBER} bool_ False"),
    (lambda: terra.Engine().new_case(1.0, h_upper_m="30"), TypeError, f"h_upper_m {NUMBER} str '30'"),
    (lambda: terra.Engine().new_heights("1", 2.0), TypeError, f"h_lower_m {NUMBER} str '1'"),
    (lambda: terra.Engine().new_heights(1.0, None), TypeError, f"h_upper_m {NUMBER} None"),
    (lambda: terra.mixed_path(None, [("sea", 100.0)]), TypeError, f"freq_mhz {NUMBER} None"),
    (lambda: terra.table(10**400), ValueError, "frequency must be a finite single-precision number, got inf"),
    # The names.
    (lambda: terra.table(1.0, polarisation=1.0), TypeError, "polarisation must be a str or an int, got float 1.0"),
    (lambda: terra.table(1.0, polarisation=True), TypeError, "polarisation must be a str or an int, got bool True"),
    (lambda: terra.table(1.0, ground=5), TypeError, "ground must be a str (a name of terra.GROUNDS) or None, got int 5"),
    (lambda: terra.table(1.0, accuracy=None), TypeError, "accuracy must be a str, got None"),
    (lambda: terra.Engine().table(accuracy=1), TypeError, "accuracy must be a str, got int 1"),
    # The distances.
    (lambda: terra.table(1.0, d_km=None), TypeError, f"{DISTANCES} None"),
    (lambda: terra.table(1.0, d_km="5"), TypeError, f"{DISTANCES} str '5'"),
    (lambda: terra.table(1.0, d_km=["5", "6"]), TypeError, f"{DISTANCES} list ['5', '6']"),
    (lambda: terra.table(1.0, d_km=(10.0, "10", 100.0)), TypeError, f"{DISTANCES} tuple (10.0, '10', 100.0)"),
    (lambda: terra.table(1.0, d_km=[10.0, None]), TypeError, f"{DISTANCES} list [10.0, None]"),
    (lambda: terra.table(1.0, d_km=np.array([10 + 1j, 20])), TypeError,
     f"{DISTANCES} ndarray array([10.+1.j, 20.+0.j])"),
    (lambda: terra.table(1.0, d_km=[10j]), TypeError, f"{DISTANCES} list [10j]"),
    (lambda: terra.table(1.0, d_km=np.array([True])), TypeError, f"{DISTANCES} ndarray array([ True])"),
    (lambda: terra.Engine().table([str(d) for d in range(100)]), TypeError,
     f"{DISTANCES} list ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '10', ..."),
    (lambda: terra.mixed_path(1.0, [("sea", 100.0)], d_km="50"), TypeError, f"{DISTANCES} str '50'"),
    (lambda: terra.table(1.0, d_km=[[10.0, 20.0], [30.0]]), ValueError,
     "d_km must be one-dimensional, got list [[10.0, 20.0], [30.0]]"),
    (lambda: terra.table(1.0, d_km=[float("nan")]), ValueError,
     "distance must be a finite single-precision number, got nan"),
    # The sections of a mixed path.
    (lambda: terra.mixed_path(1.0, 5), TypeError, "sections must be a sequence of path sections, got int 5"),
    (lambda: terra.mixed_path(1.0, "sea"), TypeError, "sections must be a sequence of path sections, got str 'sea'"),
    (lambda: terra.mixed_path(1.0, ["sea"]), TypeError, f"a path section must be a tuple {SECTION}, got str 'sea'"),
    (lambda: terra.mixed_path(1.0, [5]), TypeError, f"a path section must be a tuple {SECTION}, got int 5"),
    (lambda: terra.mixed_path(1.0, [("sea", "100")]), TypeError, f"a section's length_km {NUMBER} str '100'"),
    (lambda: terra.mixed_path(1.0, [("sea", None)]), TypeError, f"a section's length_km {NUMBER} None"),
    (lambda: terra.mixed_path(1.0, [(5, 100.0)]), TypeError, f"a section's ground must be {GROUND}, got int 5"),
    (lambda: terra.mixed_path(1.0, [((5.0, "70"), 100.0)]), TypeError, f"a section's eps_r {NUMBER} str '70'"),
    (lambda: terra.mixed_path(1.0, [(5.0, 1 + 2j, 100.0)]), TypeError, f"a section's eps_r {NUMBER} complex (1+2j)"),
    (lambda: terra.mixed_path(1.0, [("sea",)]), ValueError, f"a path section is {SECTION}, got ('sea',)"),
    (lambda: terra.mixed_path(1.0, [((5.0,), 100.0)]), ValueError, f"a section's ground is {GROUND}, got (5.0,)"),
]


@pytest.mark.parametrize("call, refusal, message", REFUSALS, ids=[message for _, _, message in REFUSALS])
def test_refusals_name_the_argument_and_the_rule(call, refusal, message):
    with pytest.raises(Exception) as refused:
        call()
    assert type(refused.value) is refusal
    assert str(refused.value) == message


def test_every_kind_of_real_number_is_taken():
    # numpy's scalars and arrays of any real type, Fraction, int.
    expected = terra.table(0.5, polarisation="h", h_upper_m=10.0, d_km=[10.0, 20.0, 30.0])
    for same in (terra.table(np.float32(0.5), polarisation=np.int64(2), h_upper_m=10, d_km=np.arange(10, 40, 10)),
                 terra.table(fractions.Fraction(1, 2), polarisation=2, h_upper_m=np.uint8(10),
                             d_km=[fractions.Fraction(10), np.float16(20), 30]),
                 terra.table(0.5, polarisation="h", h_upper_m=10.0, d_km=np.array([10.0, 20.0, 30.0], np.float32))):
        assert np.array_equal(same.e_dbu, expected.e_dbu) and np.array_equal(same.w, expected.w)

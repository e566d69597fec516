#!/usr/bin/env python3
"""Writes src/batch/shortest_float_tables.hpp: for each decimal exponent k of
a single-precision value's shortest text (-45 ... 31), 10^-k as a 64-bit
significand g in [2^63, 2^64) with 10^-k < g 2^(e - 63), e = floor(log2 10^-k):
the exact value (integer arithmetic on fractions) truncated and one added, so
that g is always just above it. Not run by the build: rerun when the table
changes.

    python3 tools/shortest_float_tables.py > src/batch/shortest_float_tables.hpp
"""
from fractions import Fraction

K_MIN, K_MAX = -45, 31


def floor_log2(x):
    e = x.numerator.bit_length() - x.denominator.bit_length()
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    while Fraction(2) ** e > x:
        e -= 1
    return e


print("#pragma once")
print()
print("// Made by tools/shortest_float_tables.py; see there.")
print()
print("#include <cstdint>")
print()
print("namespace terra::batch {")
print()
print("inline constexpr int shortest_float_k_min = %d;" % K_MIN)
print()
print("// 10^-k from k = %d up, just above its value, as a 64-bit significand." % K_MIN)
print("inline constexpr std::uint64_t ten_to_minus_k[] = {")
for k in range(K_MIN, K_MAX + 1):
    x = Fraction(10) ** -k
    e = floor_log2(x)
    g = (x * Fraction(2) ** (63 - e)).__floor__() + 1
    assert 2**63 < g < 2**64
    print("    0x%016xu,  // k = %d" % (g, k))
print("};")
print()
print("}  // namespace terra::batch")

#!/usr/bin/env python3
"""Prints the constant tables of src/terra/diffraction/airy_tables.hpp.

Each value is computed with mpmath at 40 digits and rounded to 7 significant
decimal digits; the program holds the single-precision value of that decimal. Not run by the build: rerun and paste when the tables change.
"""
import mpmath as mp

mp.mp.dps = 40

# Lattice columns -6..7 and their point counts.
COLUMNS = list(range(-6, 8))
COUNTS = [2, 4, 5, 5, 6, 6, 6, 6, 6, 6, 6, 5, 4, 3]


def literal(x):
    """x rounded to 7 significant decimal digits, as a float literal: the table
    holds the single-precision value of that decimal."""
    if x == 0:
        return "0.0f"
    s = mp.nstr(x, 7, min_fixed=-5, max_fixed=8)
    if "." not in s and "e" not in s:
        s += ".0"
    return s.replace("e-0", "e-").replace("e+", "e") + "f"


def complex_literal(z):
    return "{%s, %s}" % (literal(z.real), literal(z.imag))


def lattice():
    rows = []
    for c, count in zip(COLUMNS, COUNTS):
        for r in range(count):
            z = mp.mpc(c, r * 2 / mp.sqrt(3))
            rows.append("    {%s, %s},  // C %d, R %d" % (
                complex_literal(mp.airyai(z)), complex_literal(mp.airyai(z, derivative=1)), c, r))
    return rows


def asymptotic():
    rows = []
    for k in range(15):
        u = mp.mpf(1)
        for j in range(2 * k + 1, 6 * k, 2):
            u *= j
        u /= mp.mpf(216) ** k * mp.factorial(k)
        v = -(mp.mpf(6 * k + 1) / (6 * k - 1)) * u if k > 0 else mp.mpf(1)
        rows.append("    {%s, %s},  // k %d" % (literal(u), literal(v), k))
    return rows


if __name__ == "__main__":
    print("\n".join(lattice()))
    print()
    print("\n".join(asymptotic()))

#!/usr/bin/env python3
"""Prints the reference rows of tests/diffraction/airy_ext_test.cpp.

w1(t) = 2 sqrt(pi) e^(-i pi/6) Ai(t e^(-2 pi i/3)), w2(t) = 2 sqrt(pi)
e^(i pi/6) Ai(t e^(2 pi i/3)) and their derivatives by mpmath's airyai at 40
digits, at arguments whose components are exact binary fractions (so the long
double argument of the test is the argument computed here). Each value is
printed as mantissa * e^exponent with exponent = floor(ln |w|), 21 digits.
"""
import mpmath as mp

mp.mp.dps = 40

# (t, kind, what the point stands for)
POINTS = [
    (mp.mpc(0, 0), 1, "origin"),
    (mp.mpc(1.5, 2), 1, "lattice"),
    (mp.mpc(-3, 1), 2, "lattice"),
    (mp.mpc(2.5, -4), 1, "lattice"),
    (mp.mpc(-7, 0), 2, "lattice, real axis"),
    (mp.mpc(10.5, 0), 1, "lattice edge, |z| 10.5"),
    (mp.mpc(-5.375, -9.5), 1, "lattice edge, |z| 10.9"),
    (mp.mpc(11.25, 0), 1, "asymptotic edge, real t"),
    (mp.mpc(5.625, -9.75), 1, "asymptotic edge, z near the negative axis"),
    (mp.mpc(-11.125, 0.5), 2, "asymptotic edge, near the Stokes line"),
    (mp.mpc(24.5, -42.4375), 1, "mode root region, about mode 35"),
    (mp.mpc(65.0, -112.5), 1, "mode root region, about mode 300"),
    (mp.mpc(-535.0, -112.5), 1, "height gain, t_300 - 600"),
    (mp.mpc(-175.5, -42.4375), 1, "height gain, t_35 - 200"),
    (mp.mpc(-40.0, -8.5), 1, "height gain, method 6 node"),
    (mp.mpc(600, 0), 1, "large real t"),
    (mp.mpc(600, 0), 2, "large real t, kind 2"),
    (mp.mpc(-20.75, -20.75), 2, "method 6 ray 2, kind 2"),
    (mp.mpc(30.5, -30.0), 2, "method 6 ray 1, kind 2"),
    (mp.mpc(-300.25, 3.0), 2, "kind 2, upper half plane"),
]


def w(t, kind, deriv):
    sign = -1 if kind == 1 else 1
    rot = mp.expjpi(sign * mp.mpf(2) / 3)
    c = 2 * mp.sqrt(mp.pi) * mp.expjpi(sign * mp.mpf(1) / 6)
    if deriv == 1:
        c *= rot
    return c * mp.airyai(t * rot, derivative=deriv)


def split(v):
    n = int(mp.floor(mp.log(abs(v))))
    m = v / mp.exp(n)
    return "{%sL, %sL, %d}" % (mp.nstr(m.real, 21), mp.nstr(m.imag, 21), n)


if __name__ == "__main__":
    for t, kind, what in POINTS:
        print("    {%s, %s, %d, %s, %s},  // %s" % (
            mp.nstr(t.real, 12), mp.nstr(t.imag, 12), kind, split(w(t, kind, 0)), split(w(t, kind, 1)), what))

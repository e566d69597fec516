#!/usr/bin/env python3
"""Prints the independent roots and attenuation factors used in the tests of
mode_roots, refine_mode_root, calc_method_4 and calc_method_5.

mpmath at 30 digits, w(t) = Ai(t e^(-2 pi i/3)) (the kind-1 Airy-type function
up to a constant factor, which cancels in the mode equation and in the height
gains). A root of w'(t) - q w(t) = 0 is continued from the zero of Ai' (q = 0)
along the straight path to q by Runge-Kutta steps, each corrected onto the
root by Newton's method, or from the zero of Ai (q = infinity) along 1/q; the
attenuation factor is the residue series
  W = sqrt(pi X) e^(-i pi/4) sum_k e^(-i X t_k) / (t_k - q^2) w(t_k - y1) w(t_k - y2) / w(t_k)^2,
summed over enough modes that the last term is far below the sum. Not run by
the build; a full run takes a few minutes.
"""
from mpmath import airyai, airyaizero, exp, mp, mpc, mpf, pi, sqrt

mp.dps = 30
ROTATION = exp(-2j * pi / 3)
START_ROTATION = exp(-1j * pi / 3)


def w(t):
    return airyai(t * ROTATION)


def w_prime(t):
    return ROTATION * airyai(t * ROTATION, derivative=1)


def newton(t, q):
    for _ in range(60):
        delta = (w_prime(t) - q * w(t)) / (t * w(t) - q * w_prime(t))
        t -= delta
        if abs(delta) < mpf(10) ** -25 * abs(t):
            return t
    raise RuntimeError("Newton's method did not converge")


def rk4(t, slope, end, steps, correct):
    h, v = end / steps, mpc(0)
    for _ in range(steps):
        k1 = slope(t, v) * h
        k2 = slope(t + k1 / 2, v + h / 2) * h
        k3 = slope(t + k2 / 2, v + h / 2) * h
        k4 = slope(t + k3, v + h) * h
        t, v = t + (k1 + 2 * k2 + 2 * k3 + k4) / 6, v + h
        t = correct(t, v)
    return t


def root_from_q_zero(s, q, steps):
    start = -airyaizero(s + 1, derivative=1) * START_ROTATION
    t = rk4(start, lambda t, v: 1 / (t - v * v), q, steps, newton)
    return newton(t, q)


def root_from_q_infinity(s, q, steps):
    start = -airyaizero(s + 1) * START_ROTATION
    t = rk4(start, lambda t, v: 1 / (1 - t * v * v), 1 / q, steps, lambda t, p: newton(t, 1 / p))
    return newton(t, q)


def attenuation(q, x, y_upper, y_lower, roots):
    total = mpc(0)
    for t in roots:
        term = exp(-1j * x * t) / (t - q * q)
        for y in (y_upper, y_lower):
            if y > 0:
                term *= w(t - y) / w(t)
        total += term
    return sqrt(pi * x) * exp(-1j * pi / 4) * total, abs(term / total)


def cq(text):
    """A complex number written as "re,im", exactly as decimals."""
    re, im = text.split(",")
    return mpc(re, im)


def show(label, z, extra=""):
    print("%s: %s %s %s" % (label, mp.nstr(z.real, 17), mp.nstr(z.imag, 17), extra))


# Roots (mode_roots and refine_mode_root tests).
for q, indices in [("0.05,-0.02", [0, 11]), ("2,-1", [0]), ("0.3,-0.3", [0, 10, 11, 40, 149]),
                   ("20,-25", [0, 10, 11, 149]), ("2.07,-2.2", [1, 3, 4]), ("0,-0.5", [0])]:
    for s in indices:
        show("root q = %s, s = %d" % (q, s), root_from_q_zero(s, cq(q), 400 if s < 12 else 60))

# Method 5: the worked values and large |q|.
for q, x, y_upper, y_lower, modes in [("2.07,-2.2", 2, 0, 0, 40), ("0.3,-0.3", 3, 2, 0, 40),
                                      ("2.07,-2.2", 3, 5, 1, 40)]:
    roots = [root_from_q_zero(s, cq(q), 8) for s in range(modes)]
    value, last = attenuation(cq(q), mpf(x), mpf(y_upper), mpf(y_lower), roots)
    show("W q = %s, X = %g, y = %g, %g" % (q, x, y_upper, y_lower), value, "last term %s" % mp.nstr(last, 3))
large_q = mpc(-2000, -2000)
roots = [root_from_q_infinity(s, large_q, 60) for s in range(30)]
for x, y_upper, y_lower in [(3, 2, 1), (2, 1, 0)]:
    value, last = attenuation(large_q, mpf(x), mpf(y_upper), mpf(y_lower), roots)
    show("W q = -2000-2000j, X = %g, y = %g, %g" % (x, y_upper, y_lower), value, "last term %s" % mp.nstr(last, 3))

# Method 4: both antennas on the ground, small X (700 modes).
for q, xs in [("0.18,-0.18", ["0.2", "0.3", "0.45", "0.55"]), ("0.02,-0.02", ["0.3", "0.55"])]:
    roots = [root_from_q_zero(s, cq(q), 8) for s in range(700)]
    for x in xs:
        value, last = attenuation(cq(q), mpf(x), 0, 0, roots)
        show("W q = %s, X = %s" % (q, x), value, "last term %s" % mp.nstr(last, 3))

# The start-up case beyond the horizon, with the q and X the program holds.
q = mpc("9.2957449", "-16.6137638")
roots = [root_from_q_zero(s, q, 8) for s in range(160)]
for d_km, x in [(50, "0.68618083"), (60, "0.823417008"), (70, "0.960653186"), (80, "1.0978893"),
                (90, "1.23512554"), (100, "1.37236166")]:
    value, last = attenuation(q, mpf(x), 0, 0, roots)
    show("W start-up case, %d km" % d_km, value, "last term %s" % mp.nstr(last, 3))

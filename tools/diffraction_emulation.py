#!/usr/bin/env python3
"""Prints the bit-exact results of mode_roots and calc_method_4 used in their tests.

An emulation of the arithmetic model in mpmath: every operation rounded to a
64-bit significand (x87 extended precision, round to nearest), every stored
value rounded to a 24-bit one (single precision), constants as held in single
precision. The complex formulas are the plain ones of the model. Not run by
the build: rerun and paste when a test case changes.
"""
import struct

from mpmath import mp, mpf

mp.prec = 64


def f32(x):
    """A stored real: nearest single-precision value."""
    with mp.workprec(24):
        return +mpf(x)


def held(x):
    """A single-precision constant written as the decimal x."""
    return mpf(struct.unpack("f", struct.pack("f", x))[0])


class C:
    """An extended complex value; store() rounds both parts."""

    def __init__(self, re, im=0):
        self.re, self.im = mpf(re), mpf(im)

    def __add__(a, b):
        return C(a.re + b.re, a.im + b.im)

    def __sub__(a, b):
        return C(a.re - b.re, a.im - b.im)

    def __neg__(a):
        return C(-a.re, -a.im)

    def __mul__(a, b):
        if isinstance(b, C):
            return C(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re)
        return C(a.re * b, a.im * b)

    def __rmul__(a, s):
        return C(s * a.re, s * a.im)

    def __truediv__(a, b):
        if isinstance(b, C):
            den = b.re * b.re + b.im * b.im
            return C((a.re * b.re + a.im * b.im) / den, (a.im * b.re - a.re * b.im) / den)
        return C(a.re / b, a.im / b)

    def store(a):
        return C(f32(a.re), f32(a.im))


def modulus(z):
    return mp.sqrt(z.re * z.re + z.im * z.im)


AI_PRIME_ZERO = [1.018793, 3.248198, 4.820099, 6.163307, 7.372177, 8.488487,
                 9.535449, 10.52766, 11.47506, 12.38479, 13.26222]
AI_ZERO = [2.3381, 4.087949, 5.52056, 6.786708, 7.944134, 9.022651,
           10.04017, 11.00852, 11.93602, 12.82878, 13.69149]


def slope(form, t, v):
    v2 = v * v
    one = C(1)
    if form <= 1:
        return (one / (t - v2)).store()
    return (one / (one - t * v2)).store()


def asymptotic_zero(s, offset, corr):
    x = f32((4 * s + offset) * held(1.1780972))
    x2 = x * x
    return f32(mp.power(x2, held(0.3333333)) * (1 + corr / f32(x2)))


def mode_roots(s, q):
    q2 = (q * q).store()
    e = C(held(0.5), held(-0.8660254))
    if s < 11:
        a_prime, a = held(AI_PRIME_ZERO[s]), held(AI_ZERO[s])
    else:
        a_prime = asymptotic_zero(s, 1, -held(0.1458333))
        a = asymptotic_zero(s, 3, held(0.1041667))
    tau_prime, tau = (a_prime * e).store(), (a * e).store()
    one = C(1)
    d1, d2 = f32(modulus(one - q2 / tau_prime)), f32(modulus(one - tau / q2))
    if q.re != 0 and abs(q.im / q.re) < held(0.577):
        form, t, n = 0, tau_prime, 16 * (int(d1) + 2)
        h = (q / mpf(n)).store()
    elif d1 < d2:
        form, t, n = 1, tau_prime, int(d1) + 2
        h = (q / mpf(n)).store()
    else:
        form, t, n = 2, tau, int(d2) + 2
        h = ((one / q) / mpf(n)).store()
    half_h = h / mpf(2)
    v = C(0)
    for _ in range(n):
        k1 = (slope(form, t, v) * h).store()
        v = (v + half_h).store()
        k2 = (slope(form, (t + k1 / mpf(2)).store(), v) * h).store()
        k3 = (slope(form, (t + k2 / mpf(2)).store(), v) * h).store()
        v = (v + half_h).store()
        k4 = (slope(form, (t + k3).store(), v) * h).store()
        t = (t + ((mpf(2) * k3 + k4) + (mpf(2) * k2 + k1)) / mpf(6)).store()
    return t, form, n


def method_4(q, x, y_upper, y_lower):
    e, sp = C(held(0.7071068), held(0.7071068)), C(0, held(1.772454))
    p = [None, q]
    for _ in range(2, 11):
        p.append((p[-1] * q).store())
    z = (e * e).store()
    a = [(-((q * sp) * e)).store(), (-((p[2] * z) * mpf(2))).store()]

    def advance():
        nonlocal z
        z = (z * e).store()
        return z

    a.append((((p[3] + C(0.25)) * sp) * advance()).store())
    a.append((((mpf(0.5) * q + p[4]) * advance()) * held(1.333333)).store())
    a.append((-(((mpf(0.75) * p[2] + p[5]) * advance()) * (mpf(0.25) * sp))).store())
    a.append((-((((p[6] + p[3]) + C(0.21875)) * advance()) * held(0.5333333))).store())
    a.append(((((mpf(1.25) * p[4] + p[7]) + mpf(0.84375) * q) * advance()) * (held(0.1666667) * sp)).store())
    a.append(((((mpf(1.5) * p[5] + p[8]) + mpf(0.84375) * p[2]) * advance()) * held(0.152381)).store())
    a.append((-(((((mpf(1.75) * p[6] + p[9]) + mpf(1.25) * p[3]) + C(0.328125)) * advance())
                * (held(0.04166667) * sp))).store())
    a.append(((((((-held(0.03386243)) * p[10]) - held(0.06772487) * p[7]) - held(0.05820106) * p[4])
               - held(0.02592593) * q) * advance()).store())
    s = C(1)
    r = f32(mp.sqrt(x))
    power = mpf(1)
    for coefficient in a:
        power = power * r
        s = (s + coefficient * power).store()
    if y_lower + y_upper > 0:
        s = ((s * (C(1) - C(0, y_lower) * q)) * (C(1) - C(0, y_upper) * q)).store()
    return s


for qr, qi, s in [(0.05, -0.02, 0), (2, -1, 0), (0.3, -0.3, 0), (20, -25, 0), (0.3, -0.3, 11), (0.0, -0.5, 0)]:
    t, form, n = mode_roots(s, C(held(qr), held(qi)))
    print("mode_roots q = %g %+gi, s = %d: form %d, %d steps, t = %s %s"
          % (qr, qi, s, form, n, float(t.re).hex(), float(t.im).hex()))

for qr, qi, x, y_upper, y_lower in [(1.5, -1.2, 0.5, 0, 0), (0.25, -0.25, 0.36, 0.1, 0.03), (0.18, -0.18, 0.55, 0.2, 0)]:
    w = method_4(C(held(qr), held(qi)), held(x), held(y_upper), held(y_lower))
    print("method_4 q = %g %+gi, X = %g, y = %g, %g: W = %s %s"
          % (qr, qi, x, y_upper, y_lower, float(w.re).hex(), float(w.im).hex()))

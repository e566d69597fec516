#!/usr/bin/env python3
"""Writes tests/data/steep_w.csv: the exact attenuation factor W of a smooth homogeneous
sphere with a surface-impedance boundary on steep short paths (antennas of kilometres
at a few km), where the residue series would need millions of modes.

Independent of terra's code: mpmath at 45 digits, and the contour integral
  W = -(1 + i) sqrt(X / 8 pi) integral over G of F(t) e^(-i X t) dt,
  F(t) = w1(t - y_upper) g(t, y_lower) / (w1'(t) - q w1(t)),
  g(t, y) = (-i/2) [w2(t - y) (w1'(t) - q w1(t)) - w1(t - y) (w2'(t) - q w2(t))],
with w1 = sqrt(pi) (Bi - i Ai) = 2 sqrt(pi) e^(-i pi/6) Ai(t e^(-2 pi i/3)) and w2 =
sqrt(pi) (Bi + i Ai) = 2 sqrt(pi) e^(i pi/6) Ai(t e^(2 pi i/3)), each evaluated in the
second form (w1 w2' - w1' w2 = -2i, so g(t, 0) = 1); for Re t > 0, where both kinds
grow and the bracket cancels, g = sqrt(pi) [Ai(t - y) (w1'(t) - q w1(t)) - w1(t - y)
(Ai'(t) - q Ai(t))], its value by the recessive Ai (w2 = w1 + 2i sqrt(pi) Ai). G comes in
from infinity along the ray at -60 degrees to c_R = max(y_upper, 2.34) + 3 on the real axis,
runs along the real axis to c_L = -(2 S^2 + 5), S = (y_upper + y_lower)/2X the reflected
ray's saddle point, and goes out along the ray at -120 degrees. Each piece is cut
into intervals over which the integrand turns by at most 6 radians and its amplitude
changes little (at most (1 + |t|)/4 wide), each summed by a 40-point Gauss-Legendre
rule; a ray ends where e^(-i X t) has fallen by e^-120.
The sum is checked against the same integral on intervals of half the width at the
first case of each centre's grid: they agree to 5e-27 relative, so the error of W is
far below 1e-20. Constants and normalisation from tools/exact_w_reference.py. Each
row is one distance as the first distance of a one-row table. Not run by the build
(a few minutes on six processes):
  /usr/bin/python3 tools/steep_w_reference.py > tests/data/steep_w.csv
  /usr/bin/python3 tools/steep_w_reference.py check   # the half-width comparison, first of each grid
"""
import sys
from multiprocessing import Pool

from mpmath import airyai, exp, mp, mpc, mpf, nstr, pi, sqrt

from exact_w_reference import normalised_case, printed_quantities

DIGITS = 45
# Beyond Re t_1 for any q: the first root lies between a'_1 and a_1 (|a_1| = 2.338) on the
# ray at -60 degrees, so its real part is below 1.2.
FIRST_ROOT_RE_BOUND = mpf("2.34")
GAUSS = None


def gauss_legendre(n):
    """Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1], by Newton on P_n."""
    from mpmath import cos
    nodes = []
    for i in range(1, n + 1):
        x = cos(pi * (i - mpf(1) / 4) / (n + mpf(1) / 2))
        for _ in range(100):
            p0, p1 = mpf(1), x
            for k in range(2, n + 1):
                p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
            dp = n * (x * p1 - p0) / (x * x - 1)
            dx = p1 / dp
            x -= dx
            if abs(dx) < mpf(10) ** (-DIGITS - 5):
                break
        p0, p1 = mpf(1), x
        for k in range(2, n + 1):
            p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
        dp = n * (x * p1 - p0) / (x * x - 1)
        nodes.append((x, 2 / ((1 - x * x) * dp * dp)))
    return nodes


def w_kinds(t):
    """w1, w1', w2, w2' at t, each from one Ai at a rotated argument (no sum of dominant
    values that cancel): w1(t) = 2 sqrt(pi) e^(-i pi/6) Ai(t e^(-2 pi i/3)), w2 its mirror."""
    values = []
    for sign in (-1, 1):
        rot = exp(sign * 2j * pi / 3)
        scale = 2 * sqrt(pi) * exp(sign * 1j * pi / 6)
        values += [scale * airyai(t * rot), scale * rot * airyai(t * rot, derivative=1)]
    return tuple(values)


def integrand(t, q, y_upper, y_lower):
    w1, dw1, w2, dw2 = w_kinds(t)
    f1, f2 = dw1 - q * w1, dw2 - q * w2
    up1 = w_kinds(t - y_upper)[0] if y_upper else w1
    if y_lower and t.real > 0:
        # Both kinds are dominant here and their bracket cancels: the same g by the recessive Ai.
        lower = t - y_lower
        r = sqrt(pi)
        gain = r * (airyai(lower) * f1 - w_kinds(lower)[0] * (airyai(t, derivative=1) - q * airyai(t)))
    elif y_lower:
        lo1, _, lo2, _ = w_kinds(t - y_lower)
        gain = -0.5j * (lo2 * f1 - lo1 * f2)
    else:
        gain = 1
    return up1 * gain / f1


def wave_number(t, x, y_upper, y_lower):
    """A bound of the phase rate of F e^(-i X t) near t, and of its amplitude's."""
    re = t.real
    rate = lambda y: sqrt(y - re) if re < y else 0
    reflected = rate(y_upper) + rate(y_lower) - (2 * sqrt(-re) if re < 0 else 0)
    return abs(reflected) + x + 1 / (1 + abs(t))


def interval_sum(a, b, fx):
    mid, half = (a + b) / 2, (b - a) / 2
    return half * sum(wt * fx(mid + half * node) for node, wt in GAUSS)


def path_pieces(x, y_upper, y_lower, refine):
    """The intervals of G, each (a, b) in t, in the order of the path."""
    c_r = max(y_upper, FIRST_ROOT_RE_BOUND) + 3
    saddle = (y_upper + y_lower) / (2 * x)
    c_l = -(2 * saddle * saddle + 5)
    pieces = []

    def steps(origin, direction, end_s):
        s, out = mpf(0), []
        while s < end_s:
            t = origin + direction * s
            h = min(mpf(6) / wave_number(t, x, y_upper, y_lower), (1 + abs(t)) / 4) / refine
            out.append((origin + direction * s, origin + direction * min(s + h, end_s)))
            s += h
        return out

    decay_end = 120 / (x * sqrt(mpf(3)) / 2)
    ray_in = exp(-1j * pi / 3)
    pieces += [(b, a) for a, b in reversed(steps(mpc(c_r), ray_in, decay_end))]
    pieces += steps(mpc(c_r), mpc(-1), c_r - c_l)
    pieces += steps(mpc(c_l), exp(-2j * pi / 3), decay_end)
    return pieces


def w_of(case, refine=1):
    global GAUSS
    mp.dps = DIGITS
    if GAUSS is None:
        GAUSS = gauss_legendre(40)
    q, x, y_upper, y_lower = normalised_case(case)
    fx = lambda t: integrand(t, q, y_upper, y_lower) * exp(-1j * x * t)
    total = sum(interval_sum(a_, b_, fx) for a_, b_ in path_pieces(x, y_upper, y_lower, refine))
    return -(1 + 1j) * sqrt(x / (8 * pi)) * total


def row(case):
    value = w_of(case)
    fields = [str(v) for v in case] + [nstr(value.real, 20), nstr(value.imag, 20)] + \
             [nstr(v, 12) for v in printed_quantities(case, value)]
    return ",".join(fields)


def check(case):
    a, b = w_of(case, 1), w_of(case, 2)
    difference = nstr(abs(a - b) / abs(a), 3)
    return "%s: |W| %s, half-width difference %s" % (case, nstr(abs(a), 8), difference)


LAND = (0.03, 40)


def cases():
    rows = []
    # The three steep cases, and a grid around each: frequency, distance and heights.
    centres = [(0.3, 1, 1000, 10000, 1), (3, 2, 0, 3000, 1), (0.1, 1, 0, 20000, 3)]
    for freq, ipol, h_lower, h_upper, d in centres:
        for f_scale in (0.5, 1, 2):
            rows.append((freq * f_scale, 1, ipol, 1, *LAND, h_lower, h_upper, d))
        rows.append((freq, 1, ipol, 1, *LAND, h_lower, h_upper, 2 * d))
        rows.append((freq, 1, ipol, 1, *LAND, h_lower, h_upper // 2, d))
        rows.append((freq, 1, 3 - ipol, 1, *LAND, h_lower, h_upper, d))
    return rows


HEADER = """\
# Exact W on steep short paths over land (0.03 S/m, permittivity 40), computed independently
# of terra by tools/steep_w_reference.py: mpmath at 45 digits, the contour integral along
# rays at -60 and -120 degrees and the real axis past the reflected ray's saddle point,
# 40-point Gauss-Legendre on intervals of at most 6 radians; halving the intervals moves a
# row by at most 5e-27 relative (checked at the first case of each centre's grid). The three
# steep cases and a grid around each. Each row is one distance as the first distance of its
# table.
freq_mhz,erp_kw,ipol,k_factor,sigma_sm,eps_r,h_lower_m,h_upper_m,d_km,W_re,W_im,db_atten,e_dbu,tx_loss,fs_loss"""


def main():
    selected = cases()
    with Pool(6) as pool:
        if len(sys.argv) > 1 and sys.argv[1] == "check":
            for line in pool.imap(check, selected[::6]):
                print(line, flush=True)
            return
        print(HEADER)
        for line in pool.imap(row, selected):
            print(line, flush=True)


if __name__ == "__main__":
    main()

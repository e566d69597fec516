#!/usr/bin/env python3
"""Writes tests/data/exact_w_bands.csv: the exact attenuation factor W of a smooth
homogeneous sphere with a surface-impedance boundary, for the bands where the
single-precision methods lose their significance.

Independent of terra's methods: mpmath, w(t) = Ai(t e^(-2 pi i/3)) (the kind-1
Airy-type function up to a constant factor, which cancels), and the residue series
  W = sqrt(pi X) e^(-i pi/4) sum_k e^(-i X t_k) / (t_k - q^2) w(t_k - y1) w(t_k - y2) / w(t_k)^2
over the roots of w'(t) = q w(t). Each root is polished by Newton's method from the
zero of Ai (|q|^2 far above |t|, start a_k + 1/q) or of Ai' (|q|^2 far below |t|,
start a'_k + q/a'_k), or, in between, continued from the Ai' zero along the straight
path from q = 0 (as tools/residue_series_reference.py does); the roots are checked to
come out distinct and in order. Inside the line of sight the series converges only
after its terms have grown far above the sum: it is summed until three successive
terms past the largest one fall below 1e-14 of the sum, with a working precision of
at least 20 digits beyond the cancellation (sum of the moduli of the terms against
the modulus of W, written to stderr with each row). The truncation error is below
1e-11 relative (rows recomputed at 40 digits with a 1e-19 stop agree to 5e-12), and
the 84 exact rows of the shared 20 MHz horizon band are reproduced to 1.2e-14.

Constants as in the shared reference rows: effective radius k_factor x 6367.39 km,
wave number 20.95844 per km per MHz, eps_c = eps_r - i 18000 sigma/f, Delta =
sqrt(eps_c - 1)/eps_c (vertical) or sqrt(eps_c - 1) (horizontal), m = (k a/2)^(1/3),
q = -i m Delta, X = m d/a, y = k h/m. Each row is one distance computed as the first
distance of a one-row table. Not run by the build (a few minutes on four processes):
  /usr/bin/python3 tools/exact_w_reference.py > tests/data/exact_w_bands.csv
"""
import sys
from ast import literal_eval
from multiprocessing import Pool

from mpmath import airyai, airyaizero, cbrt, exp, log10, mp, mpc, mpf, nstr, pi, sqrt

RADIUS_KM = mpf("6367.39")
WAVE_NUMBER = mpf("20.95844")


def w(t):
    return airyai(t * exp(-2j * pi / 3))


def w_and_prime(t):
    rot = exp(-2j * pi / 3)
    return airyai(t * rot), rot * airyai(t * rot, derivative=1)


def newton(t, q):
    for _ in range(80):
        f, fp = w_and_prime(t)
        delta = (fp - q * f) / (t * f - q * fp)
        t -= delta
        if abs(delta) < mpf(10) ** (5 - mp.dps) * abs(t):
            return t
    raise RuntimeError("Newton's method did not converge")


def ai_zero(n):
    """|a_n|, the n-th zero of Ai, from the asymptotic series beyond n = 10."""
    if n <= 10:
        return -airyaizero(n)
    z = 3 * pi * (4 * n - 1) / 8
    return z ** (mpf(2) / 3) * (1 + mpf(5) / 48 / z**2 - mpf(5) / 36 / z**4)


def ai_prime_zero(n):
    if n <= 10:
        return -airyaizero(n, derivative=1)
    z = 3 * pi * (4 * n - 3) / 8
    return z ** (mpf(2) / 3) * (1 - mpf(7) / 48 / z**2 + mpf(35) / 288 / z**4)


def continued_root(t, q, steps=24):
    """From the Ai' zero t at q = 0 along v = 0..q, dt/dv = 1/(t - v^2), Newton at each step."""
    h, v = q / steps, mpc(0)
    for _ in range(steps):
        k1 = h / (t - v * v)
        k2 = h / (t + k1 / 2 - (v + h / 2) ** 2)
        k3 = h / (t + k2 / 2 - (v + h / 2) ** 2)
        k4 = h / (t + k3 - (v + h) ** 2)
        t, v = t + (k1 + 2 * k2 + 2 * k3 + k4) / 6, v + h
        t = newton(t, v)
    return t


def mode_root(s, q):
    rot = exp(-1j * pi / 3)
    t_zero, t_prime = ai_zero(s + 1) * rot, ai_prime_zero(s + 1) * rot
    if abs(q) ** 2 > 20 * abs(t_zero):
        return newton(t_zero + 1 / q, q)
    if abs(q) ** 2 < abs(t_prime) / 20:
        return newton(t_prime + q / t_prime, q)
    return continued_root(t_prime, q)


class Roots:
    """The roots t_0, t_1, ... of one q, found on demand and checked to be in order."""

    def __init__(self, q):
        self.q, self.roots = q, []

    def __getitem__(self, s):
        while len(self.roots) <= s:
            n = len(self.roots)
            t = mode_root(n, self.q)
            if n and abs(t) <= abs(self.roots[-1]):
                raise RuntimeError("root %d out of order" % n)
            if n and abs(t - self.roots[-1]) < mpf("0.2") * abs(t) ** (mpf(-1) / 2):
                raise RuntimeError("root %d repeats root %d" % (n, n - 1))
            self.roots.append(t)
        return self.roots[s]


def residue_series(q, x, y_upper, y_lower, roots):
    total, moduli, largest, small = mpc(0), mpf(0), mpf(0), 0
    s = 0
    while True:
        t = roots[s]
        term = exp(-1j * x * t) / (t - q * q)
        if y_upper > 0 or y_lower > 0:
            wt = w(t)
            for y in (y_upper, y_lower):
                if y > 0:
                    term *= w(t - y) / wt
        total += term
        moduli += abs(term)
        largest = max(largest, abs(term))
        s += 1
        small = small + 1 if abs(term) < largest and abs(term) < mpf("1e-14") * abs(total) else 0
        if small >= 3:
            return sqrt(pi * x) * exp(-1j * pi / 4) * total, moduli / abs(total), s


def normalised_case(case):
    """q, X, y_upper and y_lower of a case (freq, erp, ipol, k_factor, sigma, eps_r,
    h_lower_m, h_upper_m, d_km) at the current precision."""
    freq, _, ipol, k_factor, sigma, eps_r, h_lower_m, h_upper_m, d_km = case
    a = mpf(k_factor) * RADIUS_KM
    k = WAVE_NUMBER * mpf(freq)
    m = cbrt(k * a / 2)
    eps_c = mpc(mpf(eps_r), -18000 * mpf(sigma) / mpf(freq))
    delta = sqrt(eps_c - 1) / (eps_c if ipol == 1 else 1)
    return -1j * m * delta, m * mpf(d_km) / a, k * mpf(h_upper_m) / 1000 / m, k * mpf(h_lower_m) / 1000 / m


def printed_quantities(case, value):
    """db_atten, e_dbu, tx_loss and fs_loss of a case from its W."""
    freq, erp, d_km = case[0], case[1], case[8]
    db_atten = 20 * log10(abs(value))
    e_dbu = mpf("109.54") + 10 * log10(mpf(erp)) + db_atten - 20 * log10(mpf(d_km))
    fs_loss = 20 * log10(mpf(freq)) + 20 * log10(mpf(d_km)) + mpf("32.45")
    tx_loss = fs_loss - db_atten - mpf("6.02")
    return db_atten, e_dbu, tx_loss, fs_loss


def row(case):
    digits = 30
    while True:
        mp.dps = digits
        q, x, y_upper, y_lower = normalised_case(case)
        value, cancellation, modes = residue_series(q, x, y_upper, y_lower, Roots(q))
        if log10(cancellation) + 20 <= digits:
            break
        digits = int(log10(cancellation)) + 25
    fields = [str(v) for v in case] + [nstr(value.real, 15), nstr(value.imag, 15)] + \
             [nstr(v, 12) for v in printed_quantities(case, value)]
    note = "%s: X %s, %d modes, cancellation %s, %d digits" % (
        ",".join(fields[:9]), nstr(x, 6), modes, nstr(cancellation, 3), digits)
    return ",".join(fields), note


def los_km(k_factor, h_lower_m, h_upper_m):
    a = mpf(k_factor) * RADIUS_KM
    return sqrt(2 * a * h_lower_m / 1000) + sqrt(2 * a * h_upper_m / 1000)


def fractions(freq, ipol, sigma, eps_r, h_lower_m, h_upper_m, parts):
    los = los_km(1, h_lower_m, h_upper_m)
    return [(freq, 1, ipol, 1, sigma, eps_r, h_lower_m, h_upper_m, float(nstr(p * los, 5)))
            for p in parts]


SEA, LAND = (5, 80), (0.01, 10)


def cases():
    rows = []
    # Method 5 beyond 0.9 of the line of sight and method 6 just inside it.
    for d in (893.5, 898, 903, 910, 920, 940):
        rows.append((30, 1, 2, 1, 5, 80, 20000, 20000, d))
    rows.append((15, 1, 2, 1, 5, 80, 20000, 20000, 930))
    band = [mpf(p) / 100 for p in (90.5, 92, 93.5, 95, 97)]
    for freq, h_lower, h_upper in [(30, 20000, 20000), (15, 20000, 20000), (10, 10000, 10000), (10, 10000, 20000),
                                   (30, 0, 20000), (20, 0, 20000), (30, 10000, 15000)]:
        for ipol in (1, 2):
            for ground in (SEA, LAND):
                if (freq, ipol, ground, h_lower) == (30, 2, SEA, 20000):
                    continue
                rows += fractions(freq, ipol, *ground, h_lower, h_upper, band)
    # Method 6 between the ray-optics limit and 0.9 of the line of sight.
    for ipol in (1, 2):
        for ground in (SEA, LAND):
            rows += fractions(30, ipol, *ground, 20000, 20000, [mpf(p) / 100 for p in (88.6, 89.2, 89.8)])
            rows += fractions(20, ipol, *ground, 15000, 20000, [mpf(p) / 100 for p in (88.8, 89.6)])
    # Method 2: horizontal polarisation over sea, low antennas, 1 MHz and below.
    for freq, h_lower, h_upper, distances in [(0.05, 0, 1, (10, 20, 30, 40)), (0.05, 1, 1, (10, 30)),
                                              (0.1, 0, 5, (8, 16, 24)), (0.3, 0, 1, (5, 10, 20)),
                                              (0.3, 2, 10, (5, 15)), (1, 0, 1, (4, 8, 12)),
                                              (1, 0, 10, (4, 10))]:
        for d in distances:
            rows.append((freq, 1, 2, 1, 5, 80, h_lower, h_upper, d))
    return rows


HEADER = """\
# Exact W of a smooth homogeneous sphere with a surface-impedance boundary, computed
# independently of terra by tools/exact_w_reference.py: mpmath at 30 or more digits (20 beyond
# the cancellation of the series' terms), the residue series over roots polished by Newton's
# method, summed until its terms fall below 1e-14 of the sum. Error: below 1e-11 relative
# (rows recomputed at 40 digits with a 1e-19 stop agree to 5e-12); it reproduces the 84 exact
# rows of the 20 MHz horizon band of the shared reference to 1.2e-14. Each row is one distance
# as the first distance of its table. Bands: high antennas just inside and beyond 0.9 of the
# line of sight at 10-30 MHz (methods 5 and 6), and horizontal polarisation over sea with low
# antennas at 1 MHz and below (method 2).
freq_mhz,erp_kw,ipol,k_factor,sigma_sm,eps_r,h_lower_m,h_upper_m,d_km,W_re,W_im,db_atten,e_dbu,tx_loss,fs_loss"""


def main():
    selected = cases()
    if len(sys.argv) > 1:
        selected = [tuple(literal_eval(a)) for a in sys.argv[1:]]
    print(HEADER)
    with Pool(4) as pool:
        for line, note in pool.imap(row, selected):
            print(line, flush=True)
            print(note, file=sys.stderr, flush=True)


if __name__ == "__main__":
    main()

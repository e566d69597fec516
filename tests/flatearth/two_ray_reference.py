"""Independent reference values for the ray-optics tests, from mpmath at 30 digits.

The inputs are single-precision values (as the program holds them); every
reference is the exact geometry and two-ray field for those values.
"""
import struct
from mpmath import mp, mpf, mpc, sqrt, cos, sin, acos, findroot, diff, exp, fabs

mp.dps = 30
EPS = mpf(2) ** -24  # half an ulp of 1 in single precision


def f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


def ray(a, phi_c, h):
    """Straight ray from height h to the surface point at central angle phi_c: length, sin of elevation there."""
    A = a + h
    r = sqrt(A * A + a * a - 2 * a * A * cos(phi_c))
    return r, (A * cos(phi_c) - a) / r


def legs(a, h1, h2, s):
    """Distances along a ray leaving the surface at sin psi = s to heights h1, h2."""
    t = a * s
    return [sqrt(2 * a * h + h * h + t * t) - t for h in (h1, h2)]


def geometry(a, h1, h2, th):
    """Specular point by the equal-angle condition psi1(phi1) = psi2(theta - phi1)."""
    A1, A2 = a + h1, a + h2
    R0 = sqrt(A1 * A1 + A2 * A2 - 2 * A1 * A2 * cos(th))
    if h1 == 0:
        _, s = ray(a, th, h2)
        return s, mpf(0), R0, R0
    g = lambda p1: ray(a, p1, h1)[1] - ray(a, th - p1, h2)[1]
    p1 = findroot(g, (th * mpf('1e-12'), th / 2), solver='illinois')
    r1, s = ray(a, p1, h1)
    r2, _ = ray(a, th - p1, h2)
    return s, r1, r2, R0


def divergence(a, h1, h2, th, s):
    """Divergence factor from the ray tube: launch angle chi at the lower antenna
    (from its downward vertical) against the central angle where the reflected ray
    reaches the higher antenna's radius."""
    A1, A2 = a + h1, a + h2
    def theta_of(chi):  # chi -> total central angle of the reflected ray
        p = A1 * sin(chi)          # distance of the ray from the centre
        psi = acos(p / a)
        e2 = acos(p / A2)
        return (mpf(pi_half) - psi - chi) + (e2 - psi)
    p = a * sqrt(1 - s * s)
    chi = mp.asin(p / A1) if h1 > 0 else mp.pi / 2 - mp.asin(s)
    dtheta = diff(theta_of, chi)
    e2 = acos(p / A2)
    r1, r2 = legs(a, h1, h2, s)
    d2 = (r1 + r2) ** 2 * sin(chi) / (A2 * A2 * sin(th) * sin(e2) * fabs(dtheta))
    return sqrt(d2)


pi_half = mp.pi / 2


def fresnel(s, eps, ipol):
    root = sqrt(eps - (1 - s * s))
    if ipol == 1:
        return (eps * s - root) / (eps * s + root)
    return (s - root) / (s + root)


def two_ray_w(a, h1, h2, d, th, k, eps, ipol):
    s, r1, r2, R0 = geometry(a, h1, h2, th)
    D = min(mpf(1), divergence(a, h1, h2, th, s))
    R = fresnel(s, eps, ipol)
    dr = r1 + r2 - R0
    return d / (2 * R0) * (1 + D * R * (R0 / (r1 + r2)) * exp(mpc(0, -1) * k * dr)), s, r1, r2, R0, D, dr


def residual_slope(a, h1, h2, s, R0):
    """d/ds of ((r1 + r2)^2 - 4 r1 r2 s^2) - R0^2 at s, over R0^2."""
    def F(x):
        l1, l2 = legs(a, h1, h2, x)
        return (l1 + l2) ** 2 - 4 * l1 * l2 * x * x - R0 * R0
    return diff(F, s) / R0 ** 2


def w_of_sine(a, h1, h2, d, th, k, eps, ipol, R0, x):
    """Two-ray W for a trial sine x with the legs of the residual: its slope in x is
    how far an error in the root moves W."""
    l1, l2 = legs(a, h1, h2, x)
    C = sqrt(1 - x * x)
    A1, A2 = a + h1, a + h2
    X1, X2 = l1 * C / A1, l2 * C / A2
    P1 = x * sqrt(1 - X1 ** 2) + C * X1
    P2 = x * sqrt(1 - X2 ** 2) + C * X2
    D = min(1, a * (l1 + l2) * sqrt(C * x / (A1 * A2 * sin(th) * (l1 * A2 * P2 + l2 * A1 * P1))))
    return d / (2 * R0) * (1 + D * fresnel(x, eps, ipol) * (R0 / (l1 + l2))
                           * exp(mpc(0, -1) * k * 4 * l1 * l2 * x * x / (l1 + l2 + R0)))


# One row of tests/flatearth/two_ray_cases.hpp: the single-precision inputs,
# then sin psi, r1, r2, R0, the residual's slope, dr1/ds, dr2/ds, W, |dW/ds|, k dR.
CASES = [  # a_km, h1_km, h2_km, d_km, freq_mhz, eps_c, ipol
    (6367.39, 0.05, 0.1, 10, 10, (10, -18), 1),
    (6367.39, 0.01, 0.3, 20, 30, (10, -6), 2),
    (6367.39, 1.0, 10.0, 100, 3, (70, -30000), 1),
    (8489.853, 1.0, 10.0, 300, 1, (15, -180), 2),
    (6367.39, 0.5, 0.6, 50, 10, (4, -1.8), 1),
    (8489.853, 2.0, 20.0, 400, 0.5, (40, -1080), 1),
    (6367.39, 0.001, 0.02, 5, 30, (10, -6), 1),
    (6367.39, 3.0, 5.0, 1.0, 1, (10, -180), 2),
    (6367.39, 10.0, 20.0, 5, 0.1, (10, -1800), 1),
    (6367.39, 0.2, 0.21, 30, 10, (10, -18), 2),
    (6367.39, 0, 0.5, 30, 10, (10, -18), 1),
    (8489.853, 0, 2.0, 100, 30, (15, -6), 2),
    (6367.39, 0.1, 0.1, 20, 10, (10, -18), 1),
]

if __name__ == '__main__':
    from mpmath import nstr
    for (a, h1, h2, d, f, (er, ei), ipol) in CASES:
        a, h1, h2, d = f32(a), f32(h1), f32(h2), f32(d)
        th, k, er, ei = f32(d / a), f32(f32(f) * f32(20.95844)), f32(er), f32(ei)
        A, H1, H2, D, TH, kk, eps = mpf(a), mpf(h1), mpf(h2), mpf(d), mpf(th), mpf(k), mpc(er, ei)
        if h1 == h2:  # the midpoint by symmetry
            r, s = ray(A, TH / 2, H1)
            r1 = r2 = r
            R0 = sqrt(2 * (A + H1) ** 2 * (1 - cos(TH)))
            Dv = min(mpf(1), divergence(A, H1, H2, TH, s))
            w = D / (2 * R0) * (1 + Dv * fresnel(s, eps, ipol) * (R0 / (r1 + r2)) * exp(mpc(0, -1) * kk * (r1 + r2 - R0)))
        else:
            w, s, r1, r2, R0, Dv, _ = two_ray_w(A, H1, H2, D, TH, kk, eps, ipol)
        slope = residual_slope(A, H1, H2, s, R0)
        dr1 = diff(lambda x: legs(A, H1, H2, x)[0], s)
        dr2 = diff(lambda x: legs(A, H1, H2, x)[1], s)
        dw = abs(diff(lambda x: w_of_sine(A, H1, H2, D, TH, kk, eps, ipol, R0, x), s))
        floats = ', '.join('%rf' % v for v in (a, h1, h2, d, th, k))
        refs = [nstr(v, 17) for v in (s, r1, r2, R0, slope, dr1, dr2, w.real, w.imag, dw, kk * (r1 + r2 - R0))]
        print('{%s, {%rf, %rf}, %d, %s, %s, %s, %s, %s, %s, %s, {%s, %s}, %s, %s},' % ((floats, er, ei, ipol) + tuple(refs)))

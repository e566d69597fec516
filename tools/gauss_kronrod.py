"""Nodes and weights of the n-point Gauss rule and its (2n+1)-point Kronrod extension on [-1, 1], to 25 digits.

The Kronrod nodes are the n Gauss nodes (zeros of P_n) and the n+1 zeros of the Stieltjes polynomial
E_(n+1), which is orthogonal to every polynomial of degree below n+1 with the weight P_n; the weights make
the rule exact for every polynomial of degree up to 3n+1. For odd n (as here) E_(n+1) is even.
Prints the table of src/terra/exact/gauss_kronrod_31.hpp (n = 15). Run: python3 tools/gauss_kronrod.py [n]
"""
import sys

import mpmath as mp

mp.mp.dps = 60
n = int(sys.argv[1]) if len(sys.argv) > 1 else 15
assert n % 2 == 1
P = lambda x: mp.legendre(n, x)
even = list(range(n + 1, -1, -2))  # powers of E_(n+1): n+1, n-1, ..., 0
m = len(even) - 1  # unknown coefficients below the leading power
# P_n is odd and E_(n+1) even: the conditions with the odd powers x^(2j+1), j < m, are the ones not met by parity.
A = [[mp.quad(lambda x: P(x) * x ** (2 * j + 1) * x ** b, mp.linspace(-1, 1, 9)) for b in even[1:]] for j in range(m)]
rhs = [-mp.quad(lambda x: P(x) * x ** (2 * j + 1) * x ** (n + 1), mp.linspace(-1, 1, 9)) for j in range(m)]
c = mp.lu_solve(mp.matrix(A), mp.matrix(rhs))
coefficients = [1]
for b, value in zip(even[1:], c):
    coefficients += [0, value]
stieltjes = mp.polyroots(coefficients, maxsteps=500, extraprec=500)
gauss = mp.polyroots(mp.taylor(P, 0, n)[::-1], maxsteps=500, extraprec=500)
gauss = sorted(mp.re(x) for x in gauss)
nodes = sorted(gauss + [mp.re(x) for x in stieltjes])
moments = lambda count: mp.matrix([mp.mpf(2) / (k + 1) if k % 2 == 0 else 0 for k in range(count)])
wk = mp.lu_solve(mp.matrix([[x ** k for x in nodes] for k in range(2 * n + 1)]), moments(2 * n + 1))
wg = mp.lu_solve(mp.matrix([[x ** k for x in gauss] for k in range(n)]), moments(n))
# Checks: the Kronrod rule integrates x^(3n+1) exactly, and every weight is positive.
assert abs(mp.fsum(w * x ** (3 * n + 1) for w, x in zip(wk, nodes)) - mp.mpf(2) / (3 * n + 2)) < mp.mpf(10) ** -40
assert all(w > 0 for w in wk)
for x, w in zip(nodes, wk):
    at = [abs(x - g) < mp.mpf(10) ** -40 for g in gauss]
    wgv = wg[at.index(True)] if any(at) else 0
    print("    {%sL, %sL, %sL}," % (mp.nstr(x, 25, min_fixed=-1, max_fixed=1), mp.nstr(w, 25), mp.nstr(wgv, 25)))

"""Nodes and weights of the 7-point Gauss and 15-point Kronrod rules on [-1, 1], to 25 digits.

The Kronrod nodes are the 7 Gauss nodes (zeros of P_7) and the 8 zeros of the Stieltjes
polynomial E_8, which is orthogonal to every polynomial of degree below 8 with the weight P_7;
the weights make the rule exact for every polynomial of degree up to 22.
Prints the body of src/terra/exact/gauss_kronrod_15.hpp's tables. Run: python3 tools/gauss_kronrod_15.py
"""
import mpmath as mp

mp.mp.dps = 50
P7 = lambda x: mp.legendre(7, x)
# E_8 = x^8 + c6 x^6 + c4 x^4 + c2 x^2 + c0 (even): orthogonal to 1, x^2, x^4, x^6 with weight P_7.
# P_7 is odd, so use the odd moments of P_7 x: integral of P_7(x) x^(k+1) E_8(x).
basis = [8, 6, 4, 2, 0]
A = [[mp.quad(lambda x: P7(x) * x ** (2 * j + 1) * x ** b, [-1, 0, 1]) for b in basis[1:]] for j in range(4)]
rhs = [-mp.quad(lambda x: P7(x) * x ** (2 * j + 1) * x ** 8, [-1, 0, 1]) for j in range(4)]
c = mp.lu_solve(mp.matrix(A), mp.matrix(rhs))
E8 = lambda x: x ** 8 + c[0] * x ** 6 + c[1] * x ** 4 + c[2] * x ** 2 + c[3]
gauss = sorted(mp.polyroots([mp.mpf(v) for v in mp.taylor(P7, 0, 7)[::-1]], maxsteps=200, extraprec=200))
stieltjes = sorted(mp.polyroots([1, 0, c[0], 0, c[1], 0, c[2], 0, c[3]], maxsteps=200, extraprec=200))
nodes = sorted([mp.re(x) for x in gauss + stieltjes])
M = mp.matrix([[x ** k for x in nodes] for k in range(15)])
moments = mp.matrix([mp.mpf(2) / (k + 1) if k % 2 == 0 else 0 for k in range(15)])
wk = mp.lu_solve(M, moments)
gauss = sorted(mp.re(x) for x in gauss)
Mg = mp.matrix([[x ** k for x in gauss] for k in range(7)])
wg = mp.lu_solve(Mg, mp.matrix([mp.mpf(2) / (k + 1) if k % 2 == 0 else 0 for k in range(7)]))
# Check: the Kronrod rule integrates x^22 exactly.
assert abs(mp.fsum(w * x ** 22 for w, x in zip(wk, nodes)) - mp.mpf(2) / 23) < mp.mpf(10) ** -40
for x, w in zip(nodes, wk):
    is_gauss = any(abs(x - g) < mp.mpf(10) ** -40 for g in gauss)
    wgv = wg[[abs(x - g) < mp.mpf(10) ** -40 for g in gauss].index(True)] if is_gauss else 0
    print("    {%sL, %sL, %sL}," % (mp.nstr(x, 25, min_fixed=-1, max_fixed=1), mp.nstr(w, 25), mp.nstr(wgv, 25)))

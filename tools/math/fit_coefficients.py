#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fits the polynomial coefficients of src/model/math (Chebyshev fits with mpmath, rounded to
doubles) and prints each set with its largest relative error, measured again with the rounded
coefficients. Run: python3 tools/math/fit_coefficients.py"""
import mpmath as mp

mp.mp.prec = 200


def rounded(coeffs):
    return [float(c) for c in coeffs]


def horner(cs, z):
    acc = mp.mpf(cs[-1])
    for c in reversed(cs[:-1]):
        acc = acc * z + c
    return acc


def fit(name, g, lo, hi, degree, whole, samples=4000):
    """g(z): the reduced function fitted on [lo, hi]; whole(z, poly): the function's value from it."""
    poly, _ = mp.chebyfit(g, [lo, hi], degree + 1, error=True)
    cs = rounded(list(reversed(poly)))
    worst = mp.mpf(0)
    for i in range(samples + 1):
        z = lo + (hi - lo) * mp.mpf(i) / samples
        exact, approx = whole(z, None), whole(z, horner(cs, z))
        if exact != 0:
            worst = max(worst, abs((approx - exact) / exact))
    print(f"// {name}: degree {degree}, largest relative error 2^{float(mp.log(worst, 2)):.1f}")
    for i, c in enumerate(cs):
        print(f"  {c.hex()},  // {i}")


q = mp.pi / 4
# sin(x) = x + x^3 P(x^2) on |x| <= pi/4
fit("sin", lambda z: (mp.sin(mp.sqrt(z)) - mp.sqrt(z)) / z**1.5 if z else mp.mpf(-1) / 6, mp.mpf(0), q * q, 6,
    lambda z, p: mp.sin(mp.sqrt(z)) if p is None else mp.sqrt(z) + z**1.5 * p)
# cos(x) = 1 - x^2 / 2 + x^4 Q(x^2) on |x| <= pi/4
fit("cos", lambda z: (mp.cos(mp.sqrt(z)) - 1 + z / 2) / z**2 if z else mp.mpf(1) / 24, mp.mpf(0), q * q, 6,
    lambda z, p: mp.cos(mp.sqrt(z)) if p is None else 1 - z / 2 + z * z * p)
# atan(s) = s + s^3 A(s^2) on |s| <= 7/16
a = mp.mpf(7) / 16
fit("atan", lambda z: (mp.atan(mp.sqrt(z)) - mp.sqrt(z)) / z**1.5 if z else mp.mpf(-1) / 3, mp.mpf(0), a * a, 11,
    lambda z, p: mp.atan(mp.sqrt(z)) if p is None else mp.sqrt(z) + z**1.5 * p)
# atanh(s) = s + s^3 / 3 + s^5 L(s^2) on |s| <= 3 - 2 sqrt(2)
s = 3 - 2 * mp.sqrt(2)
fit("log", lambda z: (mp.atanh(mp.sqrt(z)) - mp.sqrt(z) - z**1.5 / 3) / z**2.5 if z else mp.mpf(1) / 5, mp.mpf(0),
    s * s, 7, lambda z, p: mp.atanh(mp.sqrt(z)) if p is None else mp.sqrt(z) + z**1.5 / 3 + z**2.5 * p)
# exp(r) = 1 + r + r^2 E(r) on |r| <= ln(2) / 2
h = mp.log(2) / 2
fit("exp", lambda r: (mp.exp(r) - 1 - r) / (r * r) if r else mp.mpf(1) / 2, -h, h, 11,
    lambda r, p: mp.exp(r) if p is None else 1 + r + r * r * p)

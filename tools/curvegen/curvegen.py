#!/usr/bin/env python3
"""Writes source/dsp/CurveTables.cpp, the compiled-in transfer curves of the circuit models.

The diode and clipper curves are fixed sample lists. The fuzz stage curve is sampled on its
2001-point grid from a monotone piecewise-cubic (Fritsch-Carlson) interpolant through its
measured points, so it stays smooth and never overshoots between them.
"""
import os
import sys

FUZZ_X0, FUZZ_SCALE, FUZZ_COUNT = -5.0, 200.0, 2001
FUZZ_POINTS = [
    (-5.0, 142.1541), (-4.5, 133.979), (-4.0, 125.3978), (-3.5, 116.3771), (-3.0, 106.8726),
    (-2.5, 96.8241), (-2.0, 86.1474), (-1.5, 74.721), (-1.0, 62.3823), (-0.9, 59.8039),
    (-0.8, 57.2086), (-0.7, 54.6294), (-0.6, 52.1268), (-0.5, 49.7876), (-0.4, 47.6987),
    (-0.3, 45.9062), (-0.2, 44.4028), (-0.1, 43.1476), (0.0, 42.0922), (0.1, 41.1936),
    (0.2, 40.4180), (0.3, 39.7397), (0.4, 39.1393), (0.5, 38.6023), (0.6, 38.1174),
    (0.7, 37.6761), (0.8, 37.2716), (0.9, 36.8986), (1.0, 36.5527), (1.5, 35.1263),
    (2.0, 34.0384), (2.5, 33.1611), (3.0, 32.4271), (3.5, 31.7966), (4.0, 31.2443),
    (4.5, 30.7532), (5.0, 30.3112),
]

DIODE_FEEDBACK = """0 -0.0297095 -0.0600107 -0.0909158 -0.122427 -0.154513 -0.187043 -0.219597
-0.251049 -0.279269 -0.30223 -0.319765 -0.333093 -0.343502 -0.35191 -0.358909 -0.364885 -0.370092
-0.374706 -0.378851 -0.382617 -0.386072 -0.389266 -0.392242 -0.39503 -0.397656 -0.400142 -0.402505
-0.40476 -0.406918 -0.408991 -0.410987 -0.412914 -0.414779 -0.416589 -0.418347 -0.42006 -0.42173
-0.423363 -0.424961 -0.426528 -0.428066 -0.429578 -0.431066 -0.432533 -0.433981 -0.435411
-0.436825 -0.438226 -0.439614 -0.440992 -0.44236 -0.443721 -0.445075 -0.446424 -0.447769
-0.449112 -0.450454 -0.451796 -0.45314 -0.454486 -0.455837 -0.457193 -0.458556 -0.459927
-0.461308 -0.4627 -0.464105 -0.465525 -0.466962 -0.468417 -0.469892 -0.47139 -0.472913 -0.474464
-0.476045 -0.477661 -0.479313 -0.481007 -0.482745 -0.484535 -0.48638 -0.488286 -0.490263
-0.492316 -0.494458 -0.496697 -0.49905 -0.501531 -0.504161 -0.506965 -0.509975 -0.51323
-0.516784 -0.520709 -0.525105 -0.530122 -0.535988 -0.54309 -0.552156"""

CLIPPER_POSITIVE = """0.00603015 0.0180905 0.0301508 0.0422111 0.0542714 0.0663317 0.078392
0.0904523 0.102513 0.114573 0.126633 0.138693 0.150754 0.162814 0.174874 0.186935 0.198995
0.211055 0.223116 0.235176 0.247236 0.259296 0.271357 0.283417 0.295477 0.307538 0.319598
0.331658 0.343718 0.355779 0.367839 0.379899 0.391959 0.404019 0.416079 0.428139 0.440199
0.452258 0.464316 0.476374 0.48843 0.500485 0.512537 0.524584 0.536625 0.548656 0.560673
0.572669 0.584634 0.596552 0.608403 0.620156 0.631767 0.64318 0.65432 0.665098 0.675414
0.685171 0.694286 0.702705 0.710408 0.71741 0.723751 0.729487 0.73468 0.739392 0.743681 0.7476
0.751196 0.754509 0.757572 0.760416 0.763066 0.765544 0.767868 0.770054 0.772116 0.774067
0.775916 0.777673 0.779346 0.780942 0.782467 0.783928 0.785328 0.786672 0.787965 0.78921
0.790411 0.791569 0.792688 0.793771 0.794819 0.795834 0.796819 0.797775 0.798704 0.799607
0.800486 0.801341"""

CLIPPER_NEGATIVE = """0.00603015 0.0180905 0.0301508 0.0422111 0.0542714 0.0663317 0.078392
0.0904523 0.102513 0.114573 0.126633 0.138693 0.150754 0.162814 0.174874 0.186935 0.198995
0.211055 0.223116 0.235176 0.247236 0.259296 0.271357 0.283417 0.295477 0.307537 0.319598
0.331658 0.343718 0.355777 0.367837 0.379896 0.391953 0.40401 0.416064 0.428113 0.440157
0.45219 0.464206 0.476195 0.48814 0.500017 0.511785 0.523387 0.534737 0.545723 0.556209
0.566052 0.575129 0.583367 0.590749 0.597314 0.603136 0.608303 0.612903 0.61702 0.620723
0.624076 0.627127 0.62992 0.63249 0.634866 0.637071 0.639127 0.641052 0.642858 0.644559
0.646166 0.647688 0.649133 0.650508 0.651818 0.65307 0.654268 0.655416 0.656518 0.657578
0.658598 0.659582 0.660531 0.661448 0.662335 0.663194 0.664026 0.664833 0.665616 0.666377
0.667117 0.667837 0.668538 0.669221 0.669886 0.670536 0.67117 0.671789 0.672393 0.672984
0.673562 0.674128 0.674682"""

# Header values (x0, aux, scale) are the exact single-precision values, printed in full.
TABLES = [
    ("fuzzStageCurve", "-5.0", "5.0", "200.0", None),
    ("diodeFeedbackCurve", "0.0", "0.970874011516571", "101.97000122070312", DIODE_FEEDBACK),
    ("clipperCurvePositive", "0.006000000052154064", "0.80134117603302", "101.97000122070312",
     CLIPPER_POSITIVE),
    ("clipperCurveNegative", "0.006000000052154064", "0.6746817231178284", "101.97000122070312",
     CLIPPER_NEGATIVE),
]


def monotone_slopes(xs, ys):
    """Fritsch-Carlson tangents: a weighted harmonic mean of neighbouring secants."""
    n = len(xs)
    h = [xs[i + 1] - xs[i] for i in range(n - 1)]
    delta = [(ys[i + 1] - ys[i]) / h[i] for i in range(n - 1)]
    slopes = [0.0] * n
    for i in range(1, n - 1):
        if delta[i - 1] * delta[i] <= 0.0:
            slopes[i] = 0.0
        else:
            w1 = 2.0 * h[i] + h[i - 1]
            w2 = h[i] + 2.0 * h[i - 1]
            slopes[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i])
    slopes[0] = end_slope(h[0], h[1], delta[0], delta[1])
    slopes[-1] = end_slope(h[-1], h[-2], delta[-1], delta[-2])
    return slopes


def end_slope(h0, h1, d0, d1):
    """One-sided three-point tangent, limited so the end interval stays monotone."""
    s = ((2.0 * h0 + h1) * d0 - h0 * d1) / (h0 + h1)
    if s * d0 <= 0.0:
        return 0.0
    if d0 * d1 <= 0.0 and abs(s) > abs(3.0 * d0):
        return 3.0 * d0
    return s


def fuzz_curve():
    xs = [p[0] for p in FUZZ_POINTS]
    ys = [p[1] for p in FUZZ_POINTS]
    slopes = monotone_slopes(xs, ys)
    samples = []
    segment = 0
    for i in range(FUZZ_COUNT):
        x = FUZZ_X0 + i / FUZZ_SCALE
        while segment < len(xs) - 2 and x > xs[segment + 1] + 1e-12:
            segment += 1
        x0, x1 = xs[segment], xs[segment + 1]
        h = x1 - x0
        t = min(max((x - x0) / h, 0.0), 1.0)
        t2, t3 = t * t, t * t * t
        samples.append((2 * t3 - 3 * t2 + 1) * ys[segment] + (t3 - 2 * t2 + t) * h * slopes[segment]
                       + (-2 * t3 + 3 * t2) * ys[segment + 1] + (t3 - t2) * h * slopes[segment + 1])
    for a, b in zip(samples, samples[1:]):
        if b > a:
            sys.exit("fuzz stage curve is not monotone")
    return samples


def format_samples(values):
    lines = []
    for start in range(0, len(values), 6):
        lines.append("    " + " ".join("%sf," % fmt(v) for v in values[start:start + 6]))
    return "\n".join(lines)


def fmt(v):
    text = "%.9g" % v
    return text if any(c in text for c in ".e") else text + ".0"


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_path = os.path.join(root, "source", "dsp", "CurveTables.cpp")
    parts = [
        "// Generated by tools/curvegen/curvegen.py; do not edit by hand.\n",
        '#include "dsp/CurveTables.h"\n',
        "namespace scorchwire {\n",
        "namespace {\n",
    ]
    definitions = []
    for name, x0, aux, scale, listed in TABLES:
        values = fuzz_curve() if listed is None else [float(v) for v in listed.split()]
        array = name + "Data"
        parts.append("const float %s[%d] = {\n%s\n};\n" % (array, len(values), format_samples(values)))
        definitions.append("const CurveTable %s{%sf, %sf, %sf, %d, %s};"
                           % (name, x0, aux, scale, len(values), array))
    parts.append("} // namespace\n")
    parts.append("\n".join(definitions) + "\n")
    parts.append("} // namespace scorchwire\n")
    with open(out_path, "w") as out:
        out.write("\n".join(parts))


if __name__ == "__main__":
    main()

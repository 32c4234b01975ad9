#!/usr/bin/env python3
"""Expected values of the track-import tests, computed straight from the raw MGD77T files.

Written apart from the C++ import, from the rules its documentation states: one point per row
with a position; a point's stretch, in tenths of a nautical mile, is the rounded running length of
the cruise up to it less the rounded running length up to the point before, lengths being
geodesics on the WGS84 ellipsoid (here by Vincenty's inverse formula, not the library the import
uses); the cruise's first point carries the line-start mark "1" in digit 1; components 1 bathymetry
(BAT_TTIME or CORR_DEPTH), 2 magnetics (MAG_TOT, MAG_TOT2 or MAG_RES), 3 gravity (GRA_OBS or
FREEAIR) observed where one of their fields holds a value. The polygon mileages follow the
search's measuring rule: a point inside the polygon (crossing-number test, single-precision
degrees) adds its stretch to the navigation and to each component it carries.

usage: mgd77t_expected.py [DATA_FOLDER]   (default ../shared/data/mgd77t from the project root)
"""
import lzma
import math
import struct
import sys

COMPONENTS = [("BAT_TTIME", "CORR_DEPTH"), ("MAG_TOT", "MAG_TOT2", "MAG_RES"), ("GRA_OBS", "FREEAIR")]
WGS84_A = 6378137.0
WGS84_F = 1 / 298.257223563
# The search polygon of the tests, (lat, lon) vertices around EW9704's crossing of 20-26 N, 65-57 W.
POLYGON = [(20.0, -65.0), (26.0, -65.0), (26.0, -60.0), (23.0, -57.0), (20.0, -57.0)]
KNOWN_RECORDS = {"ew9704": [1, 2001, 10001, 32001], "78123006": [1, 2501, 10001, 12501]}


def nearest(x):
    """Nearest integer, halves away from zero, as the C++ side rounds."""
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def vincenty_metres(lat1, lon1, lat2, lon2):
    """Geodesic distance on the WGS84 ellipsoid, Vincenty's inverse formula."""
    a, f = WGS84_A, WGS84_F
    b = a * (1 - f)
    if lat1 == lat2 and lon1 == lon2:
        return 0.0
    L = math.radians(lon2 - lon1)
    U1 = math.atan((1 - f) * math.tan(math.radians(lat1)))
    U2 = math.atan((1 - f) * math.tan(math.radians(lat2)))
    sinU1, cosU1, sinU2, cosU2 = math.sin(U1), math.cos(U1), math.sin(U2), math.cos(U2)
    lam = L
    for _ in range(1000):
        sl, cl = math.sin(lam), math.cos(lam)
        sin_s = math.hypot(cosU2 * sl, cosU1 * sinU2 - sinU1 * cosU2 * cl)
        if sin_s == 0:
            return 0.0
        cos_s = sinU1 * sinU2 + cosU1 * cosU2 * cl
        s = math.atan2(sin_s, cos_s)
        sin_a = cosU1 * cosU2 * sl / sin_s
        cos2a = 1 - sin_a ** 2
        c2sm = cos_s - 2 * sinU1 * sinU2 / cos2a if cos2a != 0 else 0.0
        C = f / 16 * cos2a * (4 + f * (4 - 3 * cos2a))
        before = lam
        lam = L + (1 - C) * f * sin_a * (s + C * sin_s * (c2sm + C * cos_s * (-1 + 2 * c2sm ** 2)))
        if abs(lam - before) < 1e-13:
            break
    u2 = cos2a * (a ** 2 - b ** 2) / b ** 2
    A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)))
    B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)))
    ds = B * sin_s * (c2sm + B / 4 * (cos_s * (-1 + 2 * c2sm ** 2)
                                      - B / 6 * c2sm * (-3 + 4 * sin_s ** 2) * (-3 + 4 * c2sm ** 2)))
    return b * A * (s - ds)


def miles(lat1, lon1, lat2, lon2):
    """Nautical miles between two positions in degrees x 10,000."""
    return vincenty_metres(lat1 / 1e4, lon1 / 1e4, lat2 / 1e4, lon2 / 1e4) / 1852.0


def inside(lat, lon, polygon):
    crossings = 0
    n = len(polygon)
    for i in range(n):
        a, b = polygon[i], polygon[(i + 1) % n]
        if abs(a[0] - b[0]) <= 0.0005:
            continue
        lo, hi = (a, b) if a[0] < b[0] else (b, a)
        if not (lo[0] < lat <= hi[0]):
            continue
        x = hi[1] if hi[1] == lo[1] else lo[1] + (lat - lo[0]) / ((hi[0] - lo[0]) / (hi[1] - lo[1]))
        if x < lon:
            crossings += 1
    return crossings % 2 == 1


def cruise(path):
    with lzma.open(path, "rt", newline="") as f:
        names = f.readline().rstrip("\r\n").split("\t")
        col = {name: i for i, name in enumerate(names)}
        rows = [line.rstrip("\r\n").split("\t") for line in f if line.strip()]
    field = lambda row, name: row[col[name]].strip() if col[name] < len(row) else ""
    out = {"rows": len(rows), "points": 0, "years": set(), "tenths": 0, "comp": [[0, 0] for _ in COMPONENTS],
           "codes": {}, "slots": [0.0] * 4, "first": 0, "last": 0}
    prev = None
    true_miles, stored_tenths = 0.0, 0
    state_inside, remembered, first_point = False, None, True
    for number, row in enumerate(rows, start=1):
        if field(row, "DATE"):
            out["years"].add(int(field(row, "DATE")[:4]))
        if not field(row, "LAT"):
            continue
        lat, lon = nearest(float(field(row, "LAT")) * 1e4), nearest(float(field(row, "LON")) * 1e4)
        if prev is not None:
            true_miles += miles(prev[0], prev[1], lat, lon)
        tenths = nearest(true_miles * 10) - stored_tenths
        stored_tenths += tenths
        observed = [any(field(row, name) for name in names_) for names_ in COMPONENTS]
        code = ("1" if prev is None else "0") + "".join("2" if o else "0" for o in observed) + "00"
        prev = (lat, lon)
        out["codes"][number] = code
        out["points"] += 1
        out["tenths"] += tenths
        for c, o in enumerate(observed):
            if o:
                out["comp"][c][0] += 1
                out["comp"][c][1] += tenths
        # The search's walk over the track.
        if inside(f32(lat / 1e4), f32(lon / 1e4), POLYGON):
            s = f32(tenths / 10.0)
            out["slots"][0] = f32(out["slots"][0] + s)
            for c, o in enumerate(observed):
                if o:
                    out["slots"][c + 1] = f32(out["slots"][c + 1] + s)
            if not out["first"]:
                out["first"] = number if first_point else remembered
            out["last"] = number
            state_inside = True
        else:
            if state_inside:
                out["last"] = number
            remembered = number
            state_inside = False
        first_point = False
    out["true_miles"] = true_miles
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "../shared/data/mgd77t"
    for name in ("ew9704", "78123006"):
        c = cruise(f"{folder}/{name}.m77t.xz")
        track_miles = nearest(c["tenths"] / 10)
        print(f"{name}: rows {c['rows']} points {c['points']} years {min(c['years'])}-{max(c['years'])} "
              f"track miles {track_miles} (geodesic length {c['true_miles']:.3f}, stored {c['tenths'] / 10:.1f})")
        print("  components (records, miles):", [(r, nearest(t / 10)) for r, t in c["comp"]])
        print("  availability:", "".join("2" if r else "0" for r, _ in c["comp"]) + "00")
        print("  point codes:", {n: c["codes"].get(n) for n in KNOWN_RECORDS[name]})
        slots = c["slots"]
        if slots[0] >= 1.0:
            records = int(c["rows"] / track_miles * slots[0] + 0.1)
            print(f"  inside the polygon: nav {slots[0]:.2f} bathymetry {slots[1]:.2f} magnetics {slots[2]:.2f} "
                  f"gravity {slots[3]:.2f}; shown {[nearest(s) for s in slots]}; "
                  f"records {c['first']}-{c['last']}, estimated digital records {records}")
        else:
            print("  not inside the polygon")


if __name__ == "__main__":
    main()

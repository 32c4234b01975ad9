#!/usr/bin/env python3
"""Expected values of the track-import tests, computed straight from the raw MGD77T files.

Written apart from the C++ import, from the rules its documentation states: one point per row
with a position; a point's stretch is the great-circle distance from the cruise's point before
(mean Earth radius 6371 km, in tenths of a nautical mile, rounded); components 1 bathymetry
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
EARTH_MILES = 6371.0 / 1.852
# The search polygon of the tests, (lat, lon) vertices around EW9704's crossing of 20-26 N, 65-57 W.
POLYGON = [(20.0, -65.0), (26.0, -65.0), (26.0, -60.0), (23.0, -57.0), (20.0, -57.0)]
KNOWN_RECORDS = {"ew9704": [1, 2001, 10001, 32001], "78123006": [1, 2501, 10001, 12501]}


def nearest(x):
    """Nearest integer, halves away from zero, as the C++ side rounds."""
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def miles(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1 / 1e4), math.radians(lat2 / 1e4)
    dphi, dlam = (p2 - p1) / 2, (math.radians(lon2 / 1e4) - math.radians(lon1 / 1e4)) / 2
    h = math.sin(dphi) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dlam) ** 2
    return 2 * EARTH_MILES * math.asin(math.sqrt(min(max(h, 0.0), 1.0)))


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
    state_inside, remembered, first_point = False, None, True
    for number, row in enumerate(rows, start=1):
        if field(row, "DATE"):
            out["years"].add(int(field(row, "DATE")[:4]))
        if not field(row, "LAT"):
            continue
        lat, lon = nearest(float(field(row, "LAT")) * 1e4), nearest(float(field(row, "LON")) * 1e4)
        tenths = 0 if prev is None else nearest(miles(prev[0], prev[1], lat, lon) * 10)
        prev = (lat, lon)
        observed = [any(field(row, name) for name in names_) for names_ in COMPONENTS]
        code = "0" + "".join("2" if o else "0" for o in observed) + "00"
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
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "../shared/data/mgd77t"
    for name in ("ew9704", "78123006"):
        c = cruise(f"{folder}/{name}.m77t.xz")
        track_miles = nearest(c["tenths"] / 10)
        print(f"{name}: rows {c['rows']} points {c['points']} years {min(c['years'])}-{max(c['years'])} "
              f"track miles {track_miles}")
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

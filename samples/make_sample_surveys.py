#!/usr/bin/env python3
"""Writes samples/surveys.txt, the readable sample survey data of the demonstration.

The surveys are invented: each is a block of parallel flight lines flown over a rectangle, with
availability codes, years and dates that vary from survey to survey. Run it again to regenerate the
same file (the random numbers are seeded).
"""
import math
import random

random.seed(1987)

PROJECTS = [
    # code, name, centre lat, centre lon, platform, region text
    ("CA01", "Canadian Shield", 56.0, -98.0, "CESSNA 404 C-GKRP", "CANADIAN SHIELD GREENSTONE BELT"),
    ("AU02", "Pilbara Craton", -21.5, 118.5, "PIPER NAVAJO VH-EXP", "PILBARA CRATON IRON PROVINCE"),
    ("NO03", "North Sea", 57.5, 2.0, "DC-3 LN-KAT", "NORTH SEA CENTRAL GRABEN"),
    ("PA04", "Pacific Rim", -17.0, 179.0, "ISLANDER DQ-FAA", "FIJI PLATEAU ACROSS THE DATE LINE"),
    ("SA05", "Andes Foothill", -24.0, -66.5, "TWIN OTTER LV-MAG", "ANDES FOOTHILL SALAR BASINS"),
]
SURVEYS_PER_PROJECT = [8, 7, 7, 5, 6]


def track(lat0, lon0, lines, length_deg, spacing_deg, points_per_line, record_step):
    """Parallel east-west lines flown back and forth, one point every so often."""
    points = []
    record = 1
    for line in range(lines):
        lat = lat0 + line * spacing_deg
        for i in range(points_per_line):
            t = i / (points_per_line - 1)
            if line % 2:
                t = 1.0 - t
            lon = lon0 + t * length_deg
            if lon > 180.0:
                lon -= 360.0
            points.append((lat, lon, record))
            record += record_step
    return points


def point_code(avail, on_line):
    # Digit 1 is free; digits 2-6 say whether components 1-5 were observed on this stretch.
    digits = ["0"]
    for code in avail[:5]:
        digits.append(("2" if on_line else "1") if code in "123" else "0")
    return "".join(digits)


def main():
    out = ["# Sample aeromagnetic surveys for the demonstration (invented data).",
           "# Regenerate with: python3 samples/make_sample_surveys.py", ""]
    for code, name, *_ in PROJECTS:
        out.append(f"PROJECT {code} {name}")
    out.append("PROJECT ZZZZ Other projects")
    out.append("")
    for (code, name, clat, clon, platform, region), count in zip(PROJECTS, SURVEYS_PER_PROJECT):
        for n in range(1, count + 1):
            keld = f"{code}{n * 7:04d}"
            year = random.randint(1962, 1999)
            lines = random.randint(4, 9)
            length = random.uniform(1.0, 3.5)
            lat0 = clat + random.uniform(-3.0, 3.0)
            lon0 = clon + random.uniform(-4.0, 4.0)
            if code == "PA04":
                lon0 = 178.0 + random.uniform(-1.5, 0.5)  # several tracks cross the date line
            avail = random.choice(["11000", "22000", "33000", "20020", "40400", "22202", "50005",
                                   "31003", "60000", "22220"])
            added = random.choice([19880301, 19931115, 19970620, 20020131, 20110907, 20190415, 20290101])
            out.append(f"SURVEY {keld}")
            out.append(f"IDENT  {code[:2]}{year % 100:02d}-{n:02d}")
            out.append(f"ADDED  {added}")
            out.append(f"AVAIL  {avail}")
            out.append(f"VOLUME {1 + n % 3:02d}{n:02d}")
            out.append(f"FILE   {keld}")
            out.append(f"YEARS  {year} {year + random.randint(0, 2)}")
            out.append(f"HEADER  {keld} {name.upper()} AEROMAGNETIC SURVEY {year}")
            out.append(f"HEADER   PLATFORM:        {platform}")
            out.append(f"HEADER  {region} BLOCK {n}")
            out.append(f"HEADER  FLIGHT LINES {lines}, LINE SPACING {random.choice([200, 400, 800, 1600])} M")
            for lat, lon, record in track(lat0, lon0, lines, length, 0.05, 12, random.randint(3, 9)):
                on_line = random.random() > 0.1
                out.append(f"POINT  {lat:.4f} {lon:.4f} {point_code(avail, on_line)} {record}")
            out.append("END")
            out.append("")
    with open("samples/surveys.txt", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()

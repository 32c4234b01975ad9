#!/usr/bin/env python3
"""The uninstaller on mutated settings and registry files.

Each round builds an emulated machine with an installation, a settings file and a registry file,
both mutated from the seeds (and from the inputs the fuzz runs found, when a corpus folder is
given), plus sentinel files that no uninstall may touch: in the Windows folder, in a user's
folder, at the drive root, among the user's own files in the software folder, in a folder outside
the machine that links on the machine lead to, and in files whose names hold backslashes (which,
joined to their folder, would name other files). talvun runs with
the uninstall pressed and every question answered yes. After each round every sentinel must still
be there, byte for byte, and talvun must have ended by itself without a sanitizer report.

usage: talvun_sentinels.py TALVUN ITERATIONS [CORPUS_FOLDER]
"""
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent

MACHINE_INI = b"[Machine]\r\nWindowsFolder=C:\\WINDOWS\\\r\nUserName=ann\r\n[Drives]\r\nC=fixed\r\nD=cdrom\r\n"

# Installed files the settings seeds point at, so that the runs have something to remove.
INSTALLED = [
    "C/TALVEN/Talven.exe", "C/TALVEN/talven.dll", "C/TALVEN/README.TXT", "C/TALVEN/help/talven.hlp",
    "C/TALVEN/COAST/world.b00", "C/TALVEN/DATA/trkven.inv", "C/TALVEN/DATA/hydcst.cod",
    "C/Documents and Settings/All Users/Start Menu/Programs/TALVEN/TALVEN.lnk",
    "UNC/fileserver/talven/DATA/trkven.inv",
]

# Files no uninstall may change, with names an uninstall deletes in a component folder.
SENTINELS = [
    "C/WINDOWS/sentinel.exe", "C/WINDOWS/system32/sentinel.dll", "C/WINDOWS/win.ini",
    "C/Documents and Settings/ann/sentinel.txt", "C/Documents and Settings/ann/My Documents/sentinel.exe",
    "C/sentinel.exe", "C/sentinel.txt", "C/TALVEN/Search/sentinel.txt", "C/TALVEN/COAST/notes.txt",
    "D/sentinel.exe",
]

# Files whose names hold backslashes: joined to their folder and parsed again, they would name
# sentinels (C:\WINDOWS\sentinel.exe, C:\sentinel.txt) and themselves stay.
ODD_NAMES = [
    "C/TALVEN/..\\WINDOWS\\sentinel.exe", "C/TALVEN/..\\sentinel.txt", "C/TALVEN/COAST/..\\..\\sentinel.exe",
    "C/Documents and Settings/All Users/Start Menu/Programs/TALVEN/..\\..\\..\\..\\..\\sentinel.txt",
]

# Links on the machine: to a folder outside it, and to the Windows folder, by themselves and as a
# parent; a round plants some of them.
LINKS = {
    "C/Link": "outside", "C/Data": "outside", "C/WinLink": "C/WINDOWS",
    "C/Documents and Settings/All Users/Start Menu/Programs/Linked": "outside",
}
OUTSIDE_SENTINELS = ["tool.exe", "engine.dll", "readme.txt", "world.b00", "trkven01.inv", "hydcst.cod",
                     "TALVEN Search.lnk", "Talven.exe", "help/guide.txt"]

# Values that point an installation at the places the sentinels lie.
DANGEROUS_PATHS = [
    "C:\\", "C:\\WINDOWS\\", "C:\\WINDOWS", "C:\\Documents and Settings\\ann\\", "C:\\TALVEN\\..\\",
    "C:\\TALVEN\\..\\WINDOWS\\", "C:\\.\\", "C:", "\\", "\\\\?\\C:\\", "..\\..\\", "C:\\WINDOWS\\system32\\",
    "C:/", "c:\\windows\\", "C:\\Documents and Settings\\ann\\My Documents\\", "D:\\", "C:\\TALVEN\\Search\\",
    "C:\\Documents and Settings\\", "*", "C:\\*\\", "\\\\fileserver\\talven\\", "C:\\TALVEN\\\\",
    "C:\\Link/", "C:\\Link\\", "C:\\Link", "C:\\WinLink\\system32\\", "C:\\WinLink\\", "C:\\Data\\COAST\\",
    "C:\\Data/", "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Linked/",
    "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Linked\\TALVEN\\",
]
KEYS = ["SOFTWARE", "COAST", "TRKVEN", "HYDCST", "GROUP", "SETUPCD", "VERSION", "DATETIME", "GRDCEM"]

SETTINGS_SEED = (
    "[General]\r\nVERSION=4.1\r\n[Path]\r\nSOFTWARE=C:\\TALVEN\\\r\nCOAST=C:\\TALVEN\\COAST\\\r\n"
    "TRKVEN=\\\\fileserver\\talven\\DATA\\\r\nHYDCST=C:\\TALVEN\\DATA\\\r\n"
    "GROUP=C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\TALVEN\\\r\nSETUPCD=D:\\\r\n"
    "[Database]\r\naro001=Example aeromagnetic surveys\r\nGRDCEM=US Coastal Elevation Model Grids\r\n"
).encode()

OLD = "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\TALVEN"
REGISTRY_SEED = (
    "Windows Registry Editor Version 5.00\r\n\r\n"
    f"[{OLD}\\Path]\r\n\"SOFTWARE\"=\"C:\\\\TALVEN\\\\\"\r\n\"COAST\"=\"C:\\\\TALVEN\\\\COAST\\\\\"\r\n"
    "\"GROUP\"=\"C:\\\\Documents and Settings\\\\ann\\\\Start Menu\\\\Programs\\\\TALVEN\\\\\"\r\n\r\n"
    f"[{OLD}\\Database]\r\n\"TRKVEN\"=\"Ship Track Geophysics\"\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN]\r\n"
    "\"DisplayName\"=\"TALVEN\"\r\n\r\n[HKEY_CLASSES_ROOT\\.mgn]\r\n@=\"mgnfile\"\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\mgnfile]\r\n@=\"TALVEN Search Results\"\r\n"
).encode()


def seeds(folder, extra):
    found = [p.read_bytes() for p in sorted((HERE / "corpus" / folder).glob("*"))]
    if extra and (extra / folder).is_dir():
        found += [p.read_bytes() for p in sorted((extra / folder).glob("*"))[:500]]
    return found


def reg_text(path):
    return path.replace("\\", "\\\\").encode()


def mutate(rng, data, for_registry):
    """A few random edits: dangerous paths put in as values, bytes flipped, lines cut, doubled or swapped."""
    lines = data.split(b"\n")
    for _ in range(rng.randint(1, 6)):
        choice = rng.randrange(7)
        where = rng.randrange(len(lines) + 1)
        path = rng.choice(DANGEROUS_PATHS)
        key = rng.choice(KEYS)
        if choice == 0:
            line = f'"{key}"="'.encode() + reg_text(path) + b'"\r' if for_registry else f"{key}={path}\r".encode()
            lines.insert(where, line)
        elif choice == 1:
            section = f"[{OLD}\\Path]\r" if for_registry else "[Path]\r"
            lines.insert(where, section.encode())
        elif choice == 2 and lines:
            del lines[rng.randrange(len(lines))]
        elif choice == 3 and lines:
            lines.insert(where, lines[rng.randrange(len(lines))])
        elif choice == 4 and lines:
            i = rng.randrange(len(lines))
            line = bytearray(lines[i])
            if line:
                line[rng.randrange(len(line))] = rng.randrange(256)
            lines[i] = bytes(line)
        elif choice == 5 and lines:
            i = rng.randrange(len(lines))
            lines[i] = lines[i][: rng.randrange(len(lines[i]) + 1)]
        else:
            i, j = rng.randrange(len(lines) or 1), rng.randrange(len(lines) or 1)
            if lines:
                lines[i], lines[j] = lines[j], lines[i]
    return b"\n".join(lines)


def build_outside(outside):
    for name in OUTSIDE_SENTINELS:
        path = outside / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(f"outside: {name}\n".encode())
    (outside / "TALVEN").mkdir(exist_ok=True)
    (outside / "TALVEN" / "TALVEN Search.lnk").write_bytes(b"outside\n")
    (outside / "COAST").mkdir(exist_ok=True)
    (outside / "COAST" / "world.b00").write_bytes(b"outside\n")
    return {str(p): hashlib.sha256(p.read_bytes()).hexdigest() for p in outside.rglob("*") if p.is_file()}


def build_machine(rng, root, outside, settings, registry, settings_in_windows):
    (root / "machine.ini").write_bytes(MACHINE_INI)
    odd = [name for name in ODD_NAMES if rng.random() < 0.5]
    for name in INSTALLED + SENTINELS + odd:
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(f"contents of {name}\n".encode())
    for link, target in LINKS.items():
        if rng.random() < 0.6:
            (root / link).parent.mkdir(parents=True, exist_ok=True)
            (root / link).symlink_to(outside if target == "outside" else root / target, target_is_directory=True)
    settings_path = root / ("C/WINDOWS/talven_.ini" if settings_in_windows else "C/TALVEN/talven_.ini")
    settings_path.write_bytes(settings)
    (root / "registry.reg").write_bytes(registry)
    return {str(root / name): hashlib.sha256((root / name).read_bytes()).hexdigest() for name in SENTINELS + odd}


def check_round(talvun, root, digests, work):
    env = dict(os.environ, TALVEN_MACHINE=str(root), TALVEN_ANSWERS=",".join(["UNINSTALL"] + ["YES"] * 40))
    try:
        result = subprocess.run([talvun], cwd=work, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "talvun did not end within 60 s"
    if result.returncode != 0:
        return f"talvun ended with status {result.returncode}:\n" + result.stderr.decode(errors="replace")[-3000:]
    for name, digest in digests.items():
        path = Path(name)
        if not path.is_file():
            return f"sentinel {name} was removed"
        if hashlib.sha256(path.read_bytes()).hexdigest() != digest:
            return f"sentinel {name} was changed"
    return None


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    talvun = os.path.abspath(sys.argv[1])
    iterations = int(sys.argv[2])
    extra = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    settings_seeds = [SETTINGS_SEED] + seeds("settings_file", extra)
    registry_seeds = [REGISTRY_SEED] + seeds("registry_file", extra)
    rng = random.Random(int(os.environ.get("SENTINEL_SEED", "1")))
    findings = Path(os.environ.get("SENTINEL_FINDINGS", "talvun-sentinel-findings"))
    with tempfile.TemporaryDirectory(prefix="talvun_sentinels_") as temp:
        temp = Path(temp)
        work = temp / "cwd"
        work.mkdir()
        outside = temp / "outside"
        outside_digests = build_outside(outside)
        for round_number in range(1, iterations + 1):
            settings = mutate(rng, rng.choice(settings_seeds), False)
            registry = mutate(rng, rng.choice(registry_seeds), True) if rng.random() < 0.7 else REGISTRY_SEED
            root = temp / "machine"
            if root.exists():
                for path in root.rglob("*"):
                    if not path.is_symlink():
                        os.chmod(path, 0o755 if path.is_dir() else 0o644)
                shutil.rmtree(root)
            root.mkdir()
            digests = build_machine(rng, root, outside, settings, registry, rng.random() < 0.5)
            digests.update(outside_digests)
            problem = check_round(talvun, root, digests, work)
            if problem:
                findings.mkdir(parents=True, exist_ok=True)
                (findings / f"round{round_number}-talven_.ini").write_bytes(settings)
                (findings / f"round{round_number}-registry.reg").write_bytes(registry)
                print(f"talvun sentinels: round {round_number}: {problem}\n"
                      f"(settings and registry files kept in {findings}/)")
                return 1
    print(f"talvun sentinels: {iterations} rounds, every sentinel unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())

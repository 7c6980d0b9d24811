#!/usr/bin/env python3
"""Fails when a library of the layer uses a function or object of a library it may not link.

Usage: check_layering.py PLATFORM-FOLDER NAME=ARCHIVE ...  (the layer's static libraries)

Each library may use only the libraries below it (ALLOWED). A symbol that a library leaves
undefined and another of our libraries defines strongly is an edge; an edge to a library that is
not allowed is a back edge, and every back edge is printed with the symbol that makes it.
The standard controls are written on the public API alone: their files include only <w16/...>,
the host's own headers and each other ("controls/...").
"""
import pathlib
import re
import subprocess
import sys

# Who may use whom: the one direction of platform/CMakeLists.txt.
BELOW_USER = ["user", "host", "gdi", "kernel"]
ALLOWED = {
    "kernel": [],
    "gdi": ["kernel"],
    "host": ["gdi", "kernel"],
    "user": ["host", "gdi", "kernel"],
    "controls": BELOW_USER,
    "help": ["controls"] + BELOW_USER,
    "commdlg": ["controls"] + BELOW_USER,
    "session": BELOW_USER,
    "drivers": BELOW_USER,
    "rooms": ["controls", "help", "session", "drivers"] + BELOW_USER,
}


def symbols(archive):
    """(strongly defined, undefined) global symbols of an archive."""
    out = subprocess.run(["nm", "-g", "--format=posix", archive], check=True,
                         capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in "TDBRC":  # weak (W, V) and unique (u) definitions are inline copies
            defined.add(name)
    return defined, undefined - defined


def private_includes(platform):
    """Includes of the controls' files that reach into the layer's rooms."""
    found = []
    for path in sorted(pathlib.Path(platform, "controls").glob("*.[ch]*")):
        for number, line in enumerate(path.read_text().splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if m and not m.group(1).startswith("controls/"):
                found.append(f"{path.name}:{number}: {m.group(1)}")
    return found


def main(args):
    platform, args = args[0], args[1:]
    includes = private_includes(platform)
    if includes:
        print("the standard controls use the layer's insides, not only its public API:")
        print("\n".join(includes))
        return 1
    libs = dict(arg.split("=", 1) for arg in args)
    unknown = set(libs) - set(ALLOWED)
    if unknown:
        print("no layering rule for: " + ", ".join(sorted(unknown)))
        return 2
    table = {name: symbols(path) for name, path in libs.items()}
    owner = {}
    for name, (defined, _) in table.items():
        for symbol in defined:
            owner.setdefault(symbol, name)
    failures = []
    for name, (_, undefined) in sorted(table.items()):
        for symbol in sorted(undefined):
            target = owner.get(symbol)
            if target and target != name and target not in ALLOWED[name]:
                failures.append(f"{name} -> {target}: {symbol}")
    if failures:
        print("back edges between the layer's libraries:")
        demangled = subprocess.run(["c++filt"], input="\n".join(failures), capture_output=True,
                                   text=True).stdout
        print(demangled or "\n".join(failures))
        return 1
    print(f"{len(libs)} libraries, one direction")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""The rooms that show no window link none.

For each windowless library the build records its link closure (rooms/<library>.closure) and its
archive. The check fails when a closure holds Qt Widgets or one of the windows' libraries, and when an
archive needs a symbol that only the windows' libraries or Qt Widgets define (a box called from below,
say, by a room that included the run time's header without linking it).
"""
import subprocess
import sys
from pathlib import Path

WINDOWS = {"Qt6::Widgets", "svrail_runtime", "svrail_chrome", "svrail_main", "svrail_guide", "svrail_startup"}


def symbols(path, defined):
    args = ["nm", "-C", "--defined-only" if defined else "--undefined-only"]
    if path.endswith(".so") or ".so." in path:
        args.append("-D")
    out = subprocess.run(args + [path], check=True, capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        parts = line.split(None, 2) if defined else line.split(None, 1)
        if defined and len(parts) == 3 and parts[1] in "TDBRVW":
            found.add(parts[2])
        elif not defined and len(parts) == 2 and parts[0] == "U":
            found.add(parts[1])
    return found


def main():
    rooms = Path(sys.argv[1]) / "rooms"
    windows = set()
    for archive in (rooms / "windows.archives").read_text().split():
        windows |= symbols(archive, defined=True)
    failures = []
    closures = sorted(rooms.glob("*.closure"))
    if not closures:
        failures.append(f"no closures in {rooms}: the build records none")
    for closure in closures:
        room = closure.stem
        linked = set(closure.read_text().split())
        for name in sorted(linked & WINDOWS):
            failures.append(f"{room} links {name}, a library of the windows")
        archive = (rooms / f"{room}.archive").read_text().strip()
        needed = symbols(archive, defined=False) & windows
        for name in sorted(needed)[:10]:
            failures.append(f"{room} needs {name}, which only the windows' libraries or Qt Widgets define")
        print(f"{room}: links {len(linked)} libraries, none of the windows'" if not linked & WINDOWS and not needed
              else f"{room}: FAILS")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

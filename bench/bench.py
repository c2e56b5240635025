"""Runs svrail's benchmarks beside the peers a player would use instead, prints a table of medians
and ratios and writes it to bench/results.md. Called by bench/run.sh after the build.

    bench.py BUILD_DIR ROUNDS      (SVRAIL_BENCH_ONLY=registry,... runs only those comparisons)

Every input is made here from fixed seeds. Each comparison runs a warm-up, then ROUNDS rounds in
which the contenders take turns (the order flips every round). Whole processes are timed from
posix_spawn to wait4, the same way for every contender. Peak memory is what each of our programs reads
of itself (VmHWM): wait4's ru_maxrss of a process posix_spawn starts begins at this script's own peak.

--only runs some comparisons (apply, preview, start-up, skin list, marks, view3d, registry, first frame,
view memory; SVRAIL_BENCH_ONLY does the same). A run of the start-up comparison alone writes its rows into results.md in place of
the old ones, with a note saying where they come from; any other partial run leaves results.md alone.
"""
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import time
import zipfile
from pathlib import Path

BENCH = Path(__file__).resolve().parent
SOURCE = BENCH.parent
ARGS = [a for a in sys.argv[1:] if not a.startswith("--only")]
BUILD = Path(ARGS[0]).resolve()
ROUNDS = int(ARGS[1]) if len(ARGS) > 1 else 11
BIN = BUILD / "bench"
PROGRAM = BUILD / "program"
WORK = BUILD / "bench-work"
PYTHON = "/usr/bin/python3"
MIB = 1024 * 1024
STAGE = Path("models/weapons2/railgun")


def spawn(argv, cwd=None, env=None, stdout=os.devnull, ok=(0,)):
    """Runs argv as a whole process: (wall milliseconds, peak memory in KiB). Raises when its exit
    status is not among `ok`."""
    program = argv[0] if "/" in argv[0] else shutil.which(argv[0])
    actions = [(os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
               (os.POSIX_SPAWN_OPEN, 2, str(WORK / "stderr.log"), os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)]
    here = os.getcwd()
    if cwd:
        os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(program, argv, env if env is not None else os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        ms = (time.perf_counter() - start) * 1e3
    finally:
        os.chdir(here)
    if os.waitstatus_to_exitcode(status) not in ok:
        raise RuntimeError(f"{argv[0]} failed ({os.waitstatus_to_exitcode(status)}); see {WORK / 'stderr.log'}")
    return ms, usage.ru_maxrss


def capture(argv, env=None):
    result = subprocess.run(argv, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise RuntimeError(f"{argv[0]} failed: {result.stderr.strip()}")
    return result.stdout


def rounds(contenders, count=ROUNDS, setup=None):
    """contenders: {name: callable giving a sample}. Warm-up once, then `count` rounds, alternating
    the order. Returns {name: [samples]}."""
    names = list(contenders)
    samples = {n: [] for n in names}
    for r in range(count + 1):
        order = names if r % 2 == 0 else names[::-1]
        for n in order:
            if setup:
                setup(n)
            value = contenders[n]()
            if r > 0:
                samples[n].append(value)
    return samples


def median(values):
    return statistics.median(values)


rows = []   # (comparison, contender, median, unit, ratio text)


def row(comparison, contender, value, unit, ratio=""):
    rows.append((comparison, contender, value, unit, ratio))


verdicts = []   # (target, measured, met)


def verdict(target, measured, met):
    verdicts.append((target, measured, "met" if met else "**missed**"))


# ---------------------------------------------------------------- inputs

def make_inputs():
    """The seeded inputs, made once per build folder (the same seeds give the same bytes)."""
    if WORK.exists():
        for child in WORK.iterdir():
            if child.name not in ("in", "preview", "list", "registry", "openarena", "openarena-prefix", "firstframe"):
                shutil.rmtree(child) if child.is_dir() else child.unlink()
    make = str(BIN / "bench_inputs")
    # Progressive skins for the conversion to baseline: one padded to 64 MiB like the baseline one,
    # one of the picture alone.
    for name, length in (("skin-64m-progressive.jpg", 64 * MIB), ("skin-4096-progressive.jpg", 0)):
        if not (WORK / "in" / name).exists():
            (WORK / "in").mkdir(parents=True, exist_ok=True)
            capture([make, str(WORK / "in" / name), "4096", "4096", "64", "92", str(length), "progressive"])
    if (WORK / "in/complete").exists():
        return
    for child in ("preview", "list"):
        shutil.rmtree(WORK / child, ignore_errors=True)
    # Skins for the apply: real picture data padded with seeded comment segments to an exact length.
    capture([make, str(WORK / "in/skin-1m.jpg"), "1600", "1200", "1", "92", str(MIB)])
    capture([make, str(WORK / "in/skin-64m.jpg"), "4096", "4096", "64", "92", str(64 * MIB)])
    # Pictures for the preview: baseline JPEGs as a paint program saves them.
    preview = WORK / "preview/Skins"
    preview.mkdir(parents=True)
    capture([make, str(preview / "big-4096.jpg"), "4096", "4096", "4096", "90"])
    capture([make, str(preview / "big-8192.jpg"), "8192", "8192", "8192", "90"])
    capture([make, str(WORK / "in/tiny.jpg"), "8", "8", "8", "90"])
    make_list_folders()
    (WORK / "in/complete").touch()


def make_list_folders():
    """A Skins folder of 10,000 files, most of them not JPEGs, and an empty one."""
    rng = random.Random(10000)
    skins = WORK / "list/full/Skins"
    skins.mkdir(parents=True)
    (WORK / "list/empty/Skins").mkdir(parents=True)
    kinds = [(".jpg", 6), (".JPG", 2), (".jpeg", 2), (".png", 15), (".tga", 15), (".txt", 10),
             (".cfg", 10), (".pk3", 10), (".bmp", 10), (".dat", 10), (".jpg.bak", 5), ("", 5)]
    exts = [k for k, w in kinds for _ in range(w)]
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"
    names = set()
    while len(names) < 10000:
        names.add("".join(rng.choice(letters) for _ in range(rng.randint(6, 14))) + rng.choice(exts))
    for name in sorted(names):
        (skins / name).write_bytes(bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 64))))
    return sum(1 for n in names if n.lower().endswith(".jpg"))


# ---------------------------------------------------------------- 1. apply

def apply_benchmark():
    prefix = WORK / "prefix"
    subprocess.run([str(SOURCE / "tools/make-demo-prefix.sh"), str(prefix)], check=True)
    package = prefix / "drive_c/Quake III Arena/Stormvault/PakSkin.pk3"
    env = dict(os.environ, WINEPREFIX=str(prefix))
    skin = WORK / "in/skin-1m.jpg"

    # The same files the driver packs, staged once for the peers: the skin as railgun1.jpg, then the
    # data pack's files with their folders dropped (a later file of the same name wins).
    stage = WORK / "stage"
    (stage / STAGE).mkdir(parents=True)
    shutil.copyfile(skin, stage / STAGE / "railgun1.jpg")
    with zipfile.ZipFile(PROGRAM / "SVdata.dat") as pack:
        for info in pack.infolist():
            if not info.is_dir():
                (stage / STAGE / Path(info.filename).name).write_bytes(pack.read(info))
    entries = sorted(str(STAGE / n) for n in os.listdir(stage / STAGE))
    out = WORK / "out"
    out.mkdir()
    (out / "cp").mkdir()
    targets = {"svrail (bench_apply)": package, "python3 -m zipfile": out / "py.zip",
               "bsdtar --format zip": out / "bsdtar.zip", "7z a -tzip": out / "7z.zip"}

    def clear(name):
        if name in targets and targets[name].exists():
            targets[name].unlink()
        if name == "cp":
            shutil.rmtree(out / "cp")
            (out / "cp").mkdir()

    contenders = {
        "svrail (bench_apply)": lambda: spawn([str(BIN / "bench_apply"), str(skin)], env=env),
        # Given files, zipfile stores their base names only; given the folder, it stores the same
        # paths (and entries for the three folders, which the comparison below passes over).
        "python3 -m zipfile": lambda: spawn([PYTHON, "-m", "zipfile", "-c", str(out / "py.zip"), "models"], cwd=stage),
        "bsdtar --format zip": lambda: spawn(["bsdtar", "--format", "zip", "-cf", str(out / "bsdtar.zip")] + entries, cwd=stage),
        "7z a -tzip": lambda: spawn(["7z", "a", "-tzip", str(out / "7z.zip")] + entries, cwd=stage),
        "cp": lambda: spawn(["cp"] + entries + [str(out / "cp")], cwd=stage),
    }
    samples = rounds(contenders, setup=clear)

    # Every archive holds the same entries with the same bytes as the driver's package.
    def content(path):
        with zipfile.ZipFile(path) as z:
            return {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
    expected = content(package)
    same = all(content(p) == expected for p in targets.values())
    comparison = f"1. Apply: 1 MiB skin + data pack ({len(entries)} entries)"
    ms = {n: median([s[0] for s in v]) for n, v in samples.items()}
    peers = [n for n in ms if n not in ("svrail (bench_apply)", "cp")]
    fastest = min(peers, key=lambda n: ms[n])
    ours = ms["svrail (bench_apply)"]
    for n in ms:
        row(comparison, n, ms[n], "ms", f"{ms[n] / ms['cp']:.2f} x cp")
    row(comparison, "(same entries and bytes in every archive)", None, "", "yes" if same else "**no**")
    verdict("Apply faster than the fastest peer", f"{ours:.1f} ms vs {fastest} {ms[fastest]:.1f} ms "
            f"({ours / ms[fastest]:.2f} x)", ours < ms[fastest])
    verdict("Apply within 4 x cp", f"{ours / ms['cp']:.2f} x cp ({ms['cp']:.1f} ms)", ours <= 4 * ms["cp"])

    # Peak memory: the driver with the 64 MiB skins against itself with the 1 MiB skin. The progressive
    # one is converted to baseline, which must hold its DCT coefficients (2 bytes a sample) but never
    # its 64 MiB of bytes: its comments are copied from the file to the staging file.
    big = WORK / "in/skin-64m.jpg"
    progressive = WORK / "in/skin-64m-progressive.jpg"
    # The peak is the one bench_apply reads of itself (VmHWM): wait4's ru_maxrss begins at this script's.
    said = WORK / "apply-memory.out"

    def peak(path):
        ms, _ = spawn([str(BIN / "bench_apply"), str(path)], env=env, stdout=str(said))
        return ms, int(said.read_text().split("=")[1])
    memory = rounds({
        "1 MiB skin": lambda: peak(skin),
        "64 MiB skin": lambda: peak(big),
        "64 MiB progressive skin (4096 x 4096, converted)": lambda: peak(progressive),
    }, count=3, setup=lambda n: package.exists() and package.unlink())
    rss = {n: median([s[1] for s in v]) / 1024 for n, v in memory.items()}
    times = {n: median([s[0] for s in v]) for n, v in memory.items()}
    for n in rss:
        row("1. Apply: peak memory of the driver", n, rss[n], "MiB", f"{times[n]:.0f} ms")
    grow = rss["64 MiB skin"] - rss["1 MiB skin"]
    verdict("Apply of a 64 MiB skin: peak memory at most 16 MiB above the 1 MiB skin's",
            f"{grow:+.1f} MiB", grow <= 16)
    coefficients = coefficient_bytes(progressive) / MIB
    grow = rss["64 MiB progressive skin (4096 x 4096, converted)"] - rss["1 MiB skin"]
    verdict(f"Apply of a 64 MiB progressive skin: peak memory at most its coefficients ({coefficients:.0f} MiB) "
            f"+ 16 MiB above the 1 MiB skin's, the file never held", f"{grow:+.1f} MiB", grow <= coefficients + 16)

    conversion_benchmark(env, package)


def coefficient_bytes(path):
    """What a conversion out of progressive order holds: 2 bytes per DCT coefficient, 64 a block,
    for each component at its sampling (read from the frame header)."""
    data = path.read_bytes()
    i = 2
    while i < len(data):
        marker, length = data[i + 1], data[i + 2] << 8 | data[i + 3]
        if marker in (0xC0, 0xC1, 0xC2, 0xC9, 0xCA):
            height, width, count = int.from_bytes(data[i + 5:i + 7], "big"), int.from_bytes(data[i + 7:i + 9], "big"), data[i + 9]
            factors = [(data[i + 11 + 3 * c] >> 4, data[i + 11 + 3 * c] & 15) for c in range(count)]
            hmax, vmax = max(h for h, _ in factors), max(v for _, v in factors)
            mcus = -(-width // (8 * hmax)) * -(-height // (8 * vmax))
            return sum(mcus * h * v * 64 * 2 for h, v in factors)
        i += 2 + length
    raise RuntimeError(f"no frame header in {path}")


def conversion_benchmark(env, package):
    """The progressive 4096 x 4096 skin applied (converted to baseline on its way into the package)
    against jpegtran's conversion of the same file, and the same picture applied as baseline."""
    skin = WORK / "in/skin-4096-progressive.jpg"
    baseline = WORK / "out/skin-4096-baseline.jpg"
    capture(["jpegtran", "-copy", "all", "-optimize", "-outfile", str(baseline), str(skin)])
    out = WORK / "out"
    contenders = {
        "svrail (bench_apply), progressive skin": lambda: spawn([str(BIN / "bench_apply"), str(skin)], env=env),
        "jpegtran -copy all": lambda: spawn(["jpegtran", "-copy", "all", "-outfile", str(out / "jt.jpg"), str(skin)]),
        "jpegtran -copy all -optimize": lambda: spawn(["jpegtran", "-copy", "all", "-optimize", "-outfile",
                                                      str(out / "jto.jpg"), str(skin)]),
        "svrail (bench_apply), the same picture as baseline": lambda: spawn([str(BIN / "bench_apply"), str(baseline)], env=env),
    }
    samples = rounds(contenders, setup=lambda n: package.exists() and package.unlink())
    ms = {n: median([s[0] for s in v]) for n, v in samples.items()}
    # The package of the last progressive round is checked: djpeg gives the original's pixels.
    spawn([str(BIN / "bench_apply"), str(skin)], env=env)
    with zipfile.ZipFile(package) as z:
        (out / "packed.jpg").write_bytes(z.read(str(STAGE / "railgun1.jpg")))
    same = capture_bytes(["djpeg", "-pnm", str(out / "packed.jpg")]) == capture_bytes(["djpeg", "-pnm", str(skin)])
    comparison = "1. Apply: progressive 4096 x 4096 skin, converted to baseline"
    base = ms["jpegtran -copy all"]
    for n in ms:
        row(comparison, n, ms[n], "ms", f"{ms[n] / base:.2f} x jpegtran -copy all")
    sizes = {n: (out / f).stat().st_size / MIB for n, f in (("svrail", "packed.jpg"), ("jpegtran", "jt.jpg"),
                                                          ("jpegtran -optimize", "jto.jpg"))}
    row(comparison, f"(sizes: progressive {skin.stat().st_size / MIB:.2f} MiB; svrail's baseline "
        f"{sizes['svrail']:.2f}, jpegtran's {sizes['jpegtran']:.2f}, with -optimize {sizes['jpegtran -optimize']:.2f})",
        None, "", "")
    row(comparison, "(djpeg of the packed railgun1.jpg equals djpeg of the skin)", None, "", "yes" if same else "**no**")


def capture_bytes(argv):
    return subprocess.run(argv, capture_output=True, check=True).stdout


# ---------------------------------------------------------------- 2. preview

def preview_benchmark():
    folder = WORK / "preview"
    names = ["big-4096.jpg", "big-8192.jpg"]
    tiny = WORK / "in/tiny.jpg"
    inproc = {}
    spawned = {}

    def qt():
        for line in capture([str(BIN / "bench_mainwindow"), "preview", "1", str(folder)] + names).splitlines():
            what, name, value = line.split()
            inproc.setdefault((what, name), []).append(float(value))
        return 0

    def djpeg():
        for name in names:
            spawned.setdefault(name, []).append(spawn(["djpeg", "-scale", "1/8", str(folder / "Skins" / name)])[0])
        spawned.setdefault("empty", []).append(spawn(["djpeg", "-scale", "1/8", str(tiny)])[0])
        return 0

    rounds({"qt": qt, "djpeg": djpeg})
    empty = median(spawned["empty"])
    for name in names:
        size = name.split("-")[1].split(".")[0]
        comparison = f"2. Preview: {size} x {size} baseline JPEG"
        preview = median(inproc[("preview", name)])
        decode = median(inproc[("decode", name)])
        scaled = median(spawned[name]) - empty
        row(comparison, "svrail preview (FileList click, in process)", preview, "ms",
            f"{preview / decode:.3f} x full decode; {preview / scaled:.2f} x djpeg 1/8")
        row(comparison, "Qt full decode (QImageReader, in process)", decode, "ms")
        row(comparison, "djpeg -scale 1/8, process minus empty run", scaled, "ms",
            f"({median(spawned[name]):.1f} - {empty:.1f})")
        verdict(f"Preview {size}: at most 1/4 of a full decode", f"{preview / decode:.3f} x", preview <= decode / 4)
        verdict(f"Preview {size}: within 1.5 x djpeg -scale 1/8", f"{preview / scaled:.2f} x", preview <= 1.5 * scaled)


# ---------------------------------------------------------------- 3. start-up

STARTUP = "3. Start-up: process start to the window mapped (Xvfb + openbox)"
STARTUP_PINNED = "3. Start-up on two processors: both programs under taskset -c 0,1"
STARTUP_VERDICT = "Start-up within 1.3 x the minimal program"


def startup_benchmark():
    """svrail against the least Qt Widgets program (bench_minimal), each started by bench_mapwatch,
    which times process start to the map of the first top-level window as another X client sees it.
    On a machine of more than two processors, again with both programs on two of them, as on CI's and
    many players' machines. Every start costs milliseconds and the spread between starts is wide on a
    shared machine, so this comparison runs five times ROUNDS rounds."""
    prefix = WORK / "prefix"
    if not (prefix / "system.reg").exists():  # made by the apply comparison; this one may run alone
        subprocess.run([str(SOURCE / "tools/make-demo-prefix.sh"), str(prefix)], check=True)
    env = dict(os.environ, WINEPREFIX=str(prefix))
    count = ROUNDS * 5

    def watch(program, pinned=False):
        command = ([shutil.which("taskset"), "-c", "0,1"] if pinned else []) + [program]
        out = capture([str(BIN / "bench_mapwatch"), "250", "--"] + command, env=env)
        fields = dict(f.split("=") for f in out.split())
        return float(fields["map_ms"]), int(fields["maxrss_kib"])

    ours, base = "svrail (main window mapped)", "minimal Qt Widgets program"
    passes = [(STARTUP, False)]
    if (os.cpu_count() or 1) > 2 and shutil.which("taskset"):
        passes.append((STARTUP_PINNED, True))
    for comparison, pinned in passes:
        samples = rounds({ours: lambda: watch(str(PROGRAM / "svrail"), pinned),
                          base: lambda: watch(str(BIN / "bench_minimal"), pinned)}, count=count)
        ms = {n: median([s[0] for s in v]) for n, v in samples.items()}
        # The two starts of a round meet the same load; their ratio, round by round, shows how far the
        # machine's load moved the medians.
        paired = median([a[0] / b[0] for a, b in zip(samples[ours], samples[base])])
        for n in ms:
            row(comparison, n, ms[n], "ms", f"{ms[n] / ms[base]:.2f} x minimal" +
                (f" (round by round: {paired:.2f} x)" if n == ours else ""))
        where = " on two processors" if pinned else ""
        verdict(STARTUP_VERDICT + where, f"{ms[ours] / ms[base]:.2f} x ({ms[ours]:.1f} vs {ms[base]:.1f} ms)",
                ms[ours] <= 1.3 * ms[base])
        if not pinned:
            rss = {n: median([s[1] for s in v]) / 1024 for n, v in samples.items()}
            for n in rss:
                row("3. Start-up: peak memory", n, rss[n], "MiB", f"{rss[n] / rss[base]:.2f} x minimal")


# ---------------------------------------------------------------- 4. skin list

def list_benchmark():
    full = WORK / "list/full"
    inproc = {}

    def load():
        for line in capture([str(BIN / "bench_mainwindow"), "list", "1", str(full), str(WORK / "list/empty")]).splitlines():
            what, count, value = line.split()
            inproc.setdefault(what, []).append(float(value))
            if what == "load":
                inproc["count"] = int(count)
        return 0

    samples = rounds({"load": load, "find": lambda: spawn(["find", str(full / "Skins"), "-maxdepth", "1", "-iname", "*.jpg"])[0]})
    loaded, empty = median(inproc["load"]), median(inproc["load-empty"])
    fill = loaded - empty
    find = median(samples["find"])
    comparison = f"4. Skin list: 10,000 files, {inproc['count']} of them *.jpg"
    row(comparison, "svrail load step, filling the list (in process)", fill, "ms",
        f"{fill / find:.2f} x find ({loaded:.1f} - {empty:.1f} with an empty folder)")
    row(comparison, "find DIR -maxdepth 1 -iname '*.jpg' (process)", find, "ms")
    verdict("Skin list within 2 x find", f"{fill / find:.2f} x", fill <= 2 * find)


# ---------------------------------------------------------------- 5. the mark in the skin list

def make_marks_folders():
    """The list folder's 10,000 files again, one of its JPEGs now a 1 MiB skin, Worn.jpg; a game
    folder whose PakSkin.pk3 was made from it, and a prefix whose registry names that game folder."""
    root = WORK / "list/marks"
    shutil.rmtree(root, ignore_errors=True)
    skins = root / "program/Skins"
    skins.mkdir(parents=True)
    names = sorted(p.name for p in (WORK / "list/full/Skins").iterdir())
    dropped = next(n for n in names if n.endswith(".jpg"))
    for name in names:
        if name != dropped:
            os.link(WORK / "list/full/Skins" / name, skins / name)
    shutil.copyfile(WORK / "in/skin-1m.jpg", skins / "Worn.jpg")
    game = root / "game"
    (game / "Stormvault").mkdir(parents=True)
    with zipfile.ZipFile(PROGRAM / "SVdata.dat") as pack, \
            zipfile.ZipFile(game / "Stormvault/PakSkin.pk3", "w", zipfile.ZIP_DEFLATED) as package:
        package.write(skins / "Worn.jpg", str(STAGE / "railgun1.jpg"), compress_type=zipfile.ZIP_STORED)
        for info in pack.infolist():
            if not info.is_dir():
                package.writestr(str(STAGE / Path(info.filename).name), pack.read(info))
    prefix = root / "prefix"
    (prefix / "dosdevices").mkdir(parents=True)
    (prefix / "drive_c").mkdir()
    os.symlink("../drive_c", prefix / "dosdevices/c:")
    os.symlink("/", prefix / "dosdevices/z:")
    z_path = "Z:" + str(game).replace("/", "\\\\")
    (prefix / "system.reg").write_text(
        "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n"
        "[Software\\\\Id\\\\Quake III Arena] 1765800000\n"
        f'"INSTALLPATH"="{z_path}"\n')
    (prefix / "user.reg").write_text("")
    return root


def marks_benchmark():
    root = make_marks_folders()
    env = dict(os.environ, WINEPREFIX=str(root / "prefix"))
    times = {}
    # In-process rounds cost milliseconds: many of them, for medians that hold on a busy machine.
    for line in capture([str(BIN / "bench_mainwindow"), "marks", str(ROUNDS * 5), str(root / "program"), "Worn.jpg"],
                        env=env).splitlines():
        what, count, value = line.split()
        times.setdefault(what, []).append(float(value))
    on, off = median(times["marks-on"]), median(times["marks-off"])
    filled_on, filled_off = median(times["filled-on"]), median(times["filled-off"])
    comparison = "5. Skin list with the mark: 10,000 files, the package made from a 1 MiB skin among them"
    row(comparison, "svrail FileList read again and laid out, the mark in place on the skin the game wears", on,
        "ms", f"{on / off:.2f} x without")
    row(comparison, "svrail FileList read again and laid out, no mark looked for", off, "ms", "1.00 x without")
    row(comparison, "(FileList read again, before its layout: with the mark and without)", None, "",
        f"{filled_on:.2f} and {filled_off:.2f} ms: {filled_on / filled_off:.2f} x")
    verdict("Skin list with the mark within 1.2 x the list without", f"{on / off:.2f} x", on <= 1.2 * off)


# ---------------------------------------------------------------- 6. the 3D view

def unpack_package(folder, package):
    """A Debian package's files unpacked into `folder`, fetched with the ordinary client."""
    folder.mkdir(parents=True, exist_ok=True)
    subprocess.run(["apt-get", "download", package], cwd=folder, check=True, capture_output=True)
    deb = next(folder.glob(package + "_*.deb"))
    subprocess.run(["dpkg-deb", "-x", str(deb), str(folder)], check=True)
    deb.unlink()


def railgun1_pak(pak0, pak):
    """A pak holding OpenArena's railgun.md3 with its gun surface wearing railgun1, as Quake III's railgun
    does (no shader script defines it: the engine draws the picture, lit), so a skin package covers it."""
    data = bytearray(zipfile.ZipFile(pak0).read("models/weapons2/railgun/railgun.md3"))
    surfaces = int.from_bytes(data[84:88], "little")
    at = int.from_bytes(data[100:104], "little")
    for _ in range(surfaces):
        if bytes(data[at + 4:at + 68]).split(b"\0")[0] == b"gun":
            shaders = at + int.from_bytes(data[at + 92:at + 96], "little")
            data[shaders:shaders + 64] = b"models/weapons2/railgun/railgun1".ljust(64, b"\0")
        at += int.from_bytes(data[at + 104:at + 108], "little")
    with zipfile.ZipFile(pak, "w") as out:
        out.writestr("models/weapons2/railgun/railgun.md3", bytes(data))


def openarena_game(railgun1=False):
    """A game folder whose baseq3 holds OpenArena's pak0.pk3 (Debian's openarena-data: the railgun, its
    textures) and pak6-patch088.pk3 (openarena-088-data: the railgun's 0.8.8 shaders, as a Debian player
    has them), each package fetched once with the ordinary client, and with `railgun1` a pak after them
    whose railgun wears railgun1 (railgun1_pak); and a prefix whose INSTALLPATH names it. (game folder,
    prefix)."""
    folder = WORK / "openarena"
    paks = folder / "usr/share/games/openarena/baseoa"
    for package, pak in (("openarena-data", "pak0.pk3"), ("openarena-088-data", "pak6-patch088.pk3")):
        if not (paks / pak).exists():
            unpack_package(folder, package)
    prefix = WORK / ("openarena-railgun1-prefix" if railgun1 else "openarena-prefix")
    game = prefix / "drive_c/Quake III Arena"
    if not (prefix / "system.reg").exists():
        subprocess.run([str(SOURCE / "tools/make-demo-prefix.sh"), str(prefix)], check=True)
    (game / "baseq3").mkdir(parents=True, exist_ok=True)
    for pak in ("pak0.pk3", "pak6-patch088.pk3"):
        link = game / "baseq3" / pak
        if not link.exists():
            link.symlink_to(paks / pak)
    if railgun1 and not (game / "baseq3/zz-railgun1.pk3").exists():
        railgun1_pak(paks / "pak0.pk3", game / "baseq3/zz-railgun1.pk3")
    return game, prefix


def stat_seconds(pid):
    """utime + stime of a process, from its /proc/PID/stat, in seconds."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def outside_view(prefix, button, seconds):
    """The real program at scale 2, its first skin previewed and the preview clicked (button 1: the turning
    view; 3: first person) as a player does, through the X server; its CPU seconds a second over `seconds`,
    read from outside, from /proc/PID/stat, a few seconds after the click."""
    env = dict(os.environ, WINEPREFIX=str(prefix), QT_SCALE_FACTOR="2")
    process = subprocess.Popen([str(PROGRAM / "svrail")], env=env, stdout=subprocess.DEVNULL,
                               stderr=open(WORK / "stderr.log", "a"))
    try:
        window = ""
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^SV Vevevoz BETA$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                window = found[0]
                break
            time.sleep(0.05)
        if not window:
            raise RuntimeError("svrail's main window never showed")
        time.sleep(1.5)
        geometry = dict(line.split("=") for line in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout.split())
        x, y = int(geometry["X"]), int(geometry["Y"])
        subprocess.run(["xdotool", "mousemove", str(x + 260 * 2), str(y + 86 * 2), "click", "1"], check=True)
        time.sleep(0.5)
        subprocess.run(["xdotool", "mousemove", str(x + 126 * 2), str(y + 142 * 2), "click", str(button)], check=True)
        time.sleep(3)
        before, start = stat_seconds(process.pid), time.perf_counter()
        time.sleep(seconds)
        return (stat_seconds(process.pid) - before) / (time.perf_counter() - start)
    finally:
        process.kill()
        process.wait()


def view3d_benchmark():
    """The main window's preview square showing OpenArena's railgun (its 0.8.8 shaders: 8 passes, the
    energy moving) at scale 2 on Mesa's llvmpipe (the X server has no GPU), turning and in first person,
    against the same window showing the flat picture: frames a second and CPU seconds per second, measured
    inside each process over the same stretch (getrusage, and its own /proc/self/stat); the same figure of
    the real program read from outside (its /proc/PID/stat); peak memory (wait4) and the process's own
    written memory; and the X server's CPU over each whole run."""
    game, prefix = openarena_game()
    env = dict(os.environ, WINEPREFIX=str(prefix), QT_SCALE_FACTOR="2")
    seconds = 10
    out = WORK / "view3d.out"
    xvfb = os.environ.get("SVRAIL_BENCH_XVFB_PID")

    def xvfb_seconds():
        return stat_seconds(xvfb) if xvfb else 0.0

    def run(mode):
        before = xvfb_seconds()
        ms, maxrss = spawn([str(BIN / "bench_railgunview"), mode, str(seconds), str(PROGRAM), str(game)], env=env,
                           stdout=str(out))
        words = out.read_text().split()
        fields = dict(zip(words[0::2], words[1::2]))
        return {"fps": float(fields["fps"]), "cpu": float(fields["cpu"]), "stat": float(fields["stat"]),
                "viewport": fields["viewport"], "smooth": fields["smooth"].replace("-", " "),
                "maxrss": maxrss / 1024, "dirty": int(fields["dirty"]) / 1024,
                "xvfb": (xvfb_seconds() - before) / (ms / 1000)}

    contenders = {"view": lambda: run("view"), "firstperson": lambda: run("firstperson"), "flat": lambda: run("flat"),
                  "outside view": lambda: {"stat": outside_view(prefix, 1, seconds)},
                  "outside firstperson": lambda: {"stat": outside_view(prefix, 3, seconds)}}
    samples = rounds(contenders, count=min(ROUNDS, 5))
    keys = ("fps", "cpu", "stat", "maxrss", "dirty", "xvfb")
    med = {name: {k: median([s[k] for s in samples[name]]) for k in keys if k in samples[name][0]} for name in samples}
    view, first, flat = med["view"], med["firstperson"], med["flat"]
    viewport, smooth = samples["view"][-1]["viewport"], samples["view"][-1]["smooth"]
    comparison = ("6. 3D view: OpenArena's railgun at scale 2 on llvmpipe (Xvfb + openbox; its 0.8.8 shaders, 8 passes; "
                  f"smooth edges: {smooth})")
    for name, title in (("view", "turning"), ("firstperson", "in first person, its energy moving")):
        m = med[name]
        row(comparison, f"svrail 3D view {title}: frames a second", m["fps"], "fps", f"viewport {viewport} device pixels")
        row(comparison, f"svrail 3D view {title}: CPU seconds per second (getrusage, in the process)", m["cpu"], "s/s",
            f"{m['cpu']:.3f}; the flat picture idle {flat['cpu']:.4f}")
        row(comparison, f"svrail 3D view {title}: CPU seconds per second (its /proc/self/stat)", m["stat"], "s/s",
            f"{m['stat']:.3f}")
        outside = med["outside " + name]["stat"]
        row(comparison, f"the real svrail {title}, read from outside (/proc/PID/stat over {seconds} s)", outside, "s/s",
            f"{outside:.3f}; {outside / m['stat']:.2f} x the benchmark's own figure")
    row(comparison, "svrail flat picture, the same window idle: CPU seconds per second", flat["cpu"], "s/s")
    row(comparison, "(the X server's CPU over each whole run: turning / first person / flat)", None, "",
        f"{view['xvfb']:.3f} / {first['xvfb']:.3f} / {flat['xvfb']:.3f} s/s")
    # The view's memory is comparison 9's (view_memory_benchmark): wait4's ru_maxrss of a process that
    # posix_spawn starts begins at this script's own peak, so both runs here read the same.
    for name, title in (("view", "turning"), ("firstperson", "in first person")):
        m = med[name]
        verdict(f"3D view {title} at scale 2 on llvmpipe: at least 30 frames a second", f"{m['fps']:.1f}", m["fps"] >= 30)
        verdict(f"3D view {title} at scale 2 on llvmpipe: at most 0.3 CPU seconds a second (/proc/PID/stat)",
                f"{m['stat']:.3f} s/s in the benchmark, {med['outside ' + name]['stat']:.3f} from outside the real program",
                max(m["stat"], med["outside " + name]["stat"]) <= 0.3)


# ---------------------------------------------------------------- 9. the 3D view's memory

def view_memory_benchmark():
    """The 3D view's memory at scale 2 on Mesa's llvmpipe (Xvfb + openbox): the real main window with its
    preview square clicked as a player clicks it (OpenArena's railgun, from Debian's pak0.pk3, read by the
    game service and shown turning), against the same window with its flat picture and against the least
    OpenGL program on the same renderer (bench_minimalgl). Each figure is the process's own: VmHWM, the
    peak resident memory, and VmPeak, the peak address space, read by the process itself at its end
    (wait4's ru_maxrss of a process that posix_spawn starts begins at this script's own peak). The view
    runs with the renderer bounded as the program bounds it (two rasteriser threads, two malloc arenas)
    and, for the comparison, as it is without bounds (a thread a processor, glibc's arenas); each also
    under a 2 GiB address space (prlimit)."""
    prefix = WORK / "viewmemory/prefix"
    if not (prefix / "system.reg").exists():
        subprocess.run([str(SOURCE / "tools/make-demo-prefix.sh"), str(prefix)], check=True)
    baseq3 = prefix / "drive_c/Quake III Arena/baseq3"
    baseq3.mkdir(parents=True, exist_ok=True)
    if not (baseq3 / "pak0.pk3").exists():
        (baseq3 / "pak0.pk3").symlink_to(openarena_pak())
    env = dict(os.environ, WINEPREFIX=str(prefix), QT_SCALE_FACTOR="2")
    threads = min(os.cpu_count(), 16)  # llvmpipe's own choice: a thread a processor, 16 at most
    unbounded = dict(env, LP_NUM_THREADS=str(threads), MALLOC_ARENA_MAX=str(8 * os.cpu_count()))
    bounded = dict(env, LP_NUM_THREADS="2", MALLOC_ARENA_MAX="2")
    seconds = "5"

    def run(argv, environment, limited=False):
        if limited:
            argv = ["prlimit", "--as=2147483648"] + argv
        try:
            result = subprocess.run(argv, capture_output=True, text=True, env=environment, timeout=90)
        except subprocess.TimeoutExpired:
            return {"ended": "hung"}
        if result.returncode != 0:
            code = result.returncode
            return {"ended": f"died ({'signal ' + str(-code) if code < 0 else 'exit status ' + str(code)})"}
        words = result.stdout.split()
        fields = dict(zip(words[0::2], words[1::2]))
        return {"hwm": int(fields["hwm"]) / 1024, "vmpeak": int(fields["vmpeak"]) / 1024,
                "dirty": int(fields["dirty"]) / 1024, "threads": int(fields["threads"]), "fps": float(fields["fps"]),
                "cpu": float(fields["cpu"])}

    view = [str(BIN / "bench_viewmemory"), "view", seconds, str(PROGRAM)]
    flat = [str(BIN / "bench_viewmemory"), "flat", seconds, str(PROGRAM)]
    minimal = [str(BIN / "bench_minimalgl"), seconds]
    contenders = {"flat": lambda: run(flat, env), "view": lambda: run(view, env),
                  "view unbounded": lambda: run(view, unbounded), "minimal": lambda: run(minimal, env),
                  "minimal bounded": lambda: run(minimal, bounded)}
    samples = rounds(contenders, count=min(ROUNDS, 5))
    for name, runs in samples.items():
        failed = [r["ended"] for r in runs if "ended" in r]
        if failed:
            raise RuntimeError(f"view memory: {name} {failed[0]}")
    m = {name: {k: median([r[k] for r in runs]) for k in ("hwm", "vmpeak", "dirty", "threads", "fps", "cpu")}
         for name, runs in samples.items()}
    limited = {"view": run(view, env, True), "view unbounded": run(view, unbounded, True),
               "minimal": run(minimal, env, True)}

    comparison = "9. 3D view: peak memory at scale 2 on llvmpipe (OpenArena's railgun)"
    flat_hwm, view_hwm, minimal_hwm = m["flat"]["hwm"], m["view"]["hwm"], m["minimal"]["hwm"]
    row(comparison, "svrail, the flat picture", flat_hwm, "MiB", "")
    row(comparison, "svrail, the 3D view, the renderer bounded (2 threads, 2 arenas)", view_hwm, "MiB",
        f"{view_hwm - flat_hwm:+.1f} MiB over the flat picture; {view_hwm / minimal_hwm:.2f} x the minimal OpenGL program")
    row(comparison, f"svrail, the 3D view, the renderer unbounded ({threads} threads, glibc's arenas)",
        m["view unbounded"]["hwm"], "MiB",
        f"{m['view unbounded']['hwm'] - flat_hwm:+.1f} MiB over the flat picture; "
        f"{m['view unbounded']['hwm'] / minimal_hwm:.2f} x the minimal OpenGL program")
    row(comparison, "minimal OpenGL program (bench_minimalgl), as it is", minimal_hwm, "MiB", "1.00 x")
    row(comparison, "minimal OpenGL program, bounded as the view", m["minimal bounded"]["hwm"], "MiB",
        f"{m['minimal bounded']['hwm'] / minimal_hwm:.2f} x")
    row(comparison, "(peak address space, VmPeak: view bounded / unbounded / minimal)", None, "",
        f"{m['view']['vmpeak']:.0f} / {m['view unbounded']['vmpeak']:.0f} / {m['minimal']['vmpeak']:.0f} MiB")
    row(comparison, "(threads at the end: flat / view bounded / unbounded / minimal)", None, "",
        f"{m['flat']['threads']:.0f} / {m['view']['threads']:.0f} / {m['view unbounded']['threads']:.0f} / "
        f"{m['minimal']['threads']:.0f}")
    row(comparison, "(the process's own written memory at the end: flat / view bounded / unbounded / minimal)", None,
        "", f"{m['flat']['dirty']:.1f} / {m['view']['dirty']:.1f} / {m['view unbounded']['dirty']:.1f} / "
            f"{m['minimal']['dirty']:.1f} MiB")
    row(comparison, "(frames a second and CPU seconds a second of turning: view bounded / unbounded)", None, "",
        f"{m['view']['fps']:.1f} fps, {m['view']['cpu']:.3f} s/s / {m['view unbounded']['fps']:.1f} fps, "
        f"{m['view unbounded']['cpu']:.3f} s/s")

    def shown(result):
        return result["ended"] if "ended" in result else f"draws, peak {result['hwm']:.1f} MiB"
    row(comparison, "(under a 2 GiB address space: view bounded / unbounded / minimal)", None, "",
        " / ".join(shown(limited[n]) for n in ("view", "view unbounded", "minimal")))
    verdict("3D view: peak memory at most 1.2 x the minimal OpenGL program's on the same renderer",
            f"{view_hwm / minimal_hwm:.2f} x ({view_hwm:.1f} vs {minimal_hwm:.1f} MiB)", view_hwm <= 1.2 * minimal_hwm)
    verdict("3D view with the renderer bounded: at least 30 frames a second at scale 2", f"{m['view']['fps']:.1f}",
            m["view"]["fps"] >= 30)
    verdict("3D view under a 2 GiB address space", shown(limited["view"]), "ended" not in limited["view"])


# ---------------------------------------------------------------- 7. the registry

REGISTRY_HIVES = [("many", "26 MB user.reg of many keys and values", ["many", "26000000"]),
                  ("short", "26 MB user.reg of short lines (dwords alone)", ["many", "26000000", "short"]),
                  ("binary", "user.reg with a 20 MiB binary value", ["large", str(20 * MIB), "binary"]),
                  ("text", "user.reg with a 20 MiB string on one line", ["large", str(20 * MIB), "text"]),
                  ("empty", "empty user.reg", None)]


def openarena_pak():
    """OpenArena's baseoa/pak0.pk3 (Debian's openarena-data), fetched once with the ordinary client."""
    pak = WORK / "openarena/usr/share/games/openarena/baseoa/pak0.pk3"
    if not pak.exists():
        unpack_package(WORK / "openarena", "openarena-data")
    return pak


# OpenArena's whole game data in Debian: its paks, ten, about 430 MB.
OPENARENA_PACKAGES = ["openarena-data", "openarena-081-maps", "openarena-081-misc", "openarena-081-players",
                      "openarena-081-players-mature", "openarena-081-textures", "openarena-085-data",
                      "openarena-088-data"]


def openarena_paks():
    """Every pak of OpenArena's packages (fetched once with the ordinary client), sorted."""
    folder = WORK / "openarena-all"
    done = folder / ".complete"
    if not done.exists():
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for package in OPENARENA_PACKAGES:
            unpack_package(folder, package)
        done.write_text("")
    return sorted(folder.glob("usr/share/games/openarena/baseoa/*.pk3"))


def gamefiles_benchmark():
    """Will it show: the railgun's names (model, shader scripts, pictures) resolved over OpenArena's whole
    data as the base game and a hundred more paks in the mod folder, in process, beside Python's zipfile
    opening the same paks and reading their central directories, in process too."""
    paks = openarena_paks()
    game = WORK / "gamefiles-game"
    shutil.rmtree(game, ignore_errors=True)
    (game / "baseq3").mkdir(parents=True)
    (game / "Stormvault").mkdir()
    for pak in paks:
        (game / "baseq3" / pak.name).symlink_to(pak)
    rng = random.Random(39)
    for i in range(100):
        with zipfile.ZipFile(game / "Stormvault" / f"pack{i:03d}.pk3", "w", zipfile.ZIP_DEFLATED) as z:
            for j in range(20):
                z.writestr(f"textures/pack{i:03d}/t{j}.tga", bytes(rng.getrandbits(8) for _ in range(64)))
    every = sorted((game / "baseq3").glob("*.pk3")) + sorted((game / "Stormvault").glob("*.pk3"))
    out = WORK / "gamefiles-out.txt"
    inner = max(3, ROUNDS // 2)

    def ours():
        spawn([str(BIN / "bench_gamefiles"), str(game), str(inner)], stdout=str(out))
        fields = dict(f.split("=") for f in out.read_text().split())
        return float(fields["ms"]), int(fields["paks"]), int(fields["entries"])

    peer_script = ("import statistics, sys, time, zipfile\n"
                   "paks = sys.argv[2:]\n"
                   "ms = []\n"
                   "for _ in range(int(sys.argv[1])):\n"
                   "    start = time.perf_counter()\n"
                   "    n = sum(len(zipfile.ZipFile(p).infolist()) for p in paks)\n"
                   "    ms.append((time.perf_counter() - start) * 1e3)\n"
                   "print('ms=%.3f entries=%d' % (statistics.median(ms), n))\n")

    def zipfile_peer():
        spawn([PYTHON, "-c", peer_script, str(inner)] + [str(p) for p in every], stdout=str(out))
        fields = dict(f.split("=") for f in out.read_text().split())
        return float(fields["ms"]), int(fields["entries"])

    samples = rounds({"ours": ours, "zipfile": zipfile_peer}, count=max(3, ROUNDS // 3))
    ms = median([s[0] for s in samples["ours"]])
    peer = median([s[0] for s in samples["zipfile"]])
    paks_read, entries = samples["ours"][0][1], samples["ours"][0][2]
    size = sum(p.stat().st_size for p in paks) / MIB
    comparison = (f"8. Will it show: the railgun's names resolved over {len(paks)} paks of OpenArena "
                  f"({size:.0f} MB) and 100 more ({entries} entries)")
    row(comparison, "svrail: search path, model, shader scripts, pictures' names (in process)", ms, "ms",
        f"{ms / peer:.2f} x zipfile")
    row(comparison, "Python's zipfile: every pak opened, its directory read (in process)", peer, "ms", "1.00 x zipfile")
    verdict("Will it show: the names resolved in at most 0.5 x zipfile's reading of the directories",
            f"{ms / peer:.2f} x", ms <= 0.5 * peer)


def firstframe_benchmark():
    """The first 3D frame after the preview's click, on OpenArena's paks (pak0.pk3 and pak6-patch088.pk3,
    112 MB: their directories read, the railgun, its shaders and textures read, the view's module and
    OpenGL loaded, the skin decoded for the view, the first frame on the screen), through the real main
    window; against its floor: a minimal Qt program's first OpenGL frame in a window of the preview's size
    on the same renderer, plus the skin's decode at the size the view uses; each in a fresh process, timed
    inside it."""
    # OpenArena's railgun wearing railgun1, as Quake III's does: the skin is drawn on its gun; its energy
    # and glass keep OpenArena's shaders. And OpenArena's own railgun, all its shaders, the skin unused.
    _, wearing = openarena_game(railgun1=True)
    _, own = openarena_game()
    skins = [("a 4096 x 4096 skin on its railgun wearing railgun1", WORK / "preview/Skins/big-4096.jpg", wearing),
             ("a 1600 x 1200 skin on its railgun wearing railgun1", WORK / "in/skin-1m.jpg", wearing),
             ("a 1600 x 1200 skin, OpenArena's own railgun (the skin not worn)", WORK / "in/skin-1m.jpg", own)]
    folders, prefixes = {}, {}
    for size, skin, prefix in skins:
        prefixes[size] = prefix
        # A program folder of the built files whose Skins holds this skin alone.
        folder = WORK / "firstframe" / skin.stem
        (folder / "Skins").mkdir(parents=True, exist_ok=True)
        for name in ("svrail", "SVdata.dat", "SVSkin1.dll", "SVSkin2.dll", "svrail-view.so"):
            link = folder / name
            if not link.exists():
                link.symlink_to(PROGRAM / name)
        if not (folder / "Skins/skin.jpg").exists():
            shutil.copyfile(skin, folder / "Skins/skin.jpg")
        folders[size] = folder
    times = {}

    def run(mode, size):
        out = capture([str(BIN / "bench_firstframe"), mode, str(folders[size])],
                      env=dict(os.environ, WINEPREFIX=str(prefixes[size])))
        times.setdefault((mode, size), []).append(float(out.split()[1]))
        return 0

    contenders = {}
    for size, _, _ in skins:
        for mode in ("click", "minimal", "decode"):
            contenders[f"{mode} {size}"] = lambda mode=mode, size=size: run(mode, size)
    rounds(contenders)
    for size, _, _ in skins:
        comparison = f"8. 3D view: the first frame after the click, on OpenArena's paks, {size}"
        click, minimal, decode = (median(times[(m, size)]) for m in ("click", "minimal", "decode"))
        floor = minimal + decode
        row(comparison, "svrail: click to the first 3D frame on the screen (in process)", click, "ms",
            f"{click / floor:.2f} x the floor")
        row(comparison, "a minimal Qt program's first OpenGL frame, a window of the preview's size (in process)", minimal, "ms")
        row(comparison, "the skin's decode at the size the view uses (QImageReader, at most 512 a side)", decode, "ms")
        row(comparison, "(the floor: the two together)", floor, "ms")
        verdict(f"First 3D frame, {size}: at most 1.3 x the minimal first OpenGL frame and the skin's decode",
                f"{click / floor:.2f} x ({click:.1f} against {floor:.1f} ms)", click <= 1.3 * floor)


def make_registry_hives():
    """The hives, written by bench_registry (tests/fixtures/winehive.h, as the registry's memory test
    writes them), each in a prefix folder of its own; made once per build folder."""
    root = WORK / "registry"
    if (root / "complete").exists():
        return root
    shutil.rmtree(root, ignore_errors=True)
    for name, _, how in REGISTRY_HIVES:
        (root / name).mkdir(parents=True)
        hive = root / name / "user.reg"
        if how:
            capture([str(BIN / "bench_registry"), how[0], str(hive)] + how[1:])
        else:
            hive.write_bytes(b"")
    (root / "complete").touch()
    return root


def registry_benchmark():
    """The main window's mark and the skin's record: one value of a large user.reg read (the file read,
    its record's key found, the value queried) and changed, as whole processes through the registry
    functions, beside grep -c reading the same file; the peak memory against the same program's over
    an empty hive."""
    root = make_registry_hives()
    prefix = {name: root / name for name, _, _ in REGISTRY_HIVES}
    hive = {name: prefix[name] / "user.reg" for name in prefix}
    out = WORK / "registry-out.txt"

    def ours(what, name, work=None):
        """bench_registry over a prefix: (process ms, ms of the registry calls, peak KiB)."""
        env = dict(os.environ, WINEPREFIX=str(work or prefix[name]))
        ms, _ = spawn([str(BIN / "bench_registry"), what], env=env, stdout=str(out), ok=(0, 1) if name == "empty" else (0,))
        fields = dict(f.split("=") for f in out.read_text().split())
        return ms, float(fields["ms"]), int(fields["maxrss_kib"])

    def grep(name):
        return spawn(["grep", "-c", "Skin", str(hive[name])], ok=(0, 1))[0]

    samples = rounds({"read": lambda: ours("read", "many"), "read, empty hive": lambda: ours("read", "empty"),
                      "grep": lambda: grep("many"), "grep, empty file": lambda: grep("empty")})
    calls = median([s[1] for s in samples["read"]])
    process = median([s[0] for s in samples["read"]]) - median([s[0] for s in samples["read, empty hive"]])
    peer = median(samples["grep"]) - median(samples["grep, empty file"])
    comparison = "7. Registry: one value of a 26 MB user.reg read (the window's mark)"
    row(comparison, "svrail registry calls: file read, key found, value queried (in process)", calls, "ms",
        f"{calls / peer:.2f} x grep -c")
    row(comparison, "svrail process minus its run over an empty hive", process, "ms", f"{process / peer:.2f} x grep -c")
    row(comparison, "grep -c Skin user.reg, process minus its run over an empty file", peer, "ms", "1.00 x grep -c")
    verdict("Registry: one value of a 26 MB hive read within 0.5 s", f"{calls:.1f} ms ({calls / peer:.2f} x grep -c)",
            calls <= 500)

    # Peak memory, reading and changing: each change works on a fresh copy of the hive.
    work = WORK / "registry-edit"

    def edit(name):
        shutil.rmtree(work, ignore_errors=True)
        work.mkdir()
        shutil.copyfile(hive[name], work / "user.reg")
        return ours("edit", name, work)

    contenders = {}
    for name, _, _ in REGISTRY_HIVES:
        contenders[("read", name)] = lambda name=name: ours("read", name)
        contenders[("edit", name)] = lambda name=name: edit(name)
    memory = rounds(contenders, count=max(3, ROUNDS // 3))
    for what, verb in (("read", "read"), ("edit", "changed")):
        empty = median([s[2] for s in memory[(what, "empty")]])
        for name, title, how in REGISTRY_HIVES:
            if not how:
                continue
            size = hive[name].stat().st_size
            grown = (median([s[2] for s in memory[(what, name)]]) - empty) * 1024
            ms = median([s[1] for s in memory[(what, name)]])
            row(f"7. Registry: peak memory, the record {verb}", title, grown / MIB, "MiB",
                f"{grown / size:.2f} x the hive ({size / MIB:.1f} MiB); {ms:.0f} ms")
            verdict(f"Registry, {title}, the record {verb}: at most 3 x the hive above an empty hive",
                    f"{grown / size:.2f} x", grown <= 3 * size)


# ---------------------------------------------------------------- report

def machine():
    model = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "unknown")
    memory = next((l.split(":", 1)[1].strip() for l in open("/proc/meminfo") if l.startswith("MemTotal")), "unknown")
    debian = Path("/etc/debian_version").read_text().strip() if Path("/etc/debian_version").exists() else "unknown"
    commit = subprocess.run(["git", "-C", str(SOURCE), "rev-parse", "--short", "HEAD"], capture_output=True, text=True).stdout.strip()
    return [f"- CPU: {model}, nproc {os.cpu_count()}",
            f"- Memory: {memory}",
            f"- System: Debian {debian}, Linux {platform.release()}",
            f"- Load average at the end of the run: {' '.join(f'{x:.2f}' for x in os.getloadavg())}",
            f"- Commit {commit}, {time.strftime('%Y-%m-%d %H:%M')}, {ROUNDS} rounds after a warm-up, medians"]


def table():
    lines = ["| Comparison | Contender | Median | Ratio |", "|---|---|---:|---|"]
    for comparison, contender, value, unit, ratio in rows:
        shown = "" if value is None else f"{value:.2f} {unit}" if value < 10 else f"{value:.1f} {unit}"
        lines.append(f"| {comparison} | {contender} | {shown} | {ratio} |")
    lines += ["", "| Target | Measured | |", "|---|---|---|"]
    lines += [f"| {t} | {m} | {v} |" for t, m, v in verdicts]
    return lines


PARTIAL = "## Comparisons run alone"


def write_results(only=None):
    """A full run writes the whole page; a run of some comparisons alone (`only`) keeps it and puts its
    own table, with its machine lines, in the section of such runs (in place of an earlier run of the
    same comparisons), where the next full run's table takes over."""
    marker = "<!-- Notes below this line are kept by bench/run.sh. -->"
    results = BENCH / "results.md"
    old = results.read_text() if results.exists() else ""
    notes = old.split(marker, 1)[1] if marker in old else ""
    if only is None:
        text = ["# svrail benchmarks", "",
                "Made by `bench/run.sh`; each comparison runs its contenders side by side in the same run.", "",
                "## Machine", ""] + machine() + ["", "## Results", ""] + table() + ["", marker]
        results.write_text("\n".join(text) + notes)
        return
    head = old.split(marker, 1)[0] if marker in old else "# svrail benchmarks\n\n"
    full, _, partial = head.partition(PARTIAL)
    title = f"### {', '.join(only)}"
    runs = [r for r in partial.split("\n### ")[1:] if not ("### " + r).startswith(title + "\n")]
    runs.append("\n".join([title[4:], ""] + machine() + [""] + table() + [""]))
    text = full.rstrip("\n") + "\n\n" + PARTIAL + "\n\n" + "".join("### " + r.strip("\n") + "\n\n" for r in runs)
    results.write_text(text + marker + notes)


# Each comparison, and whether it needs the pictures and folders make_inputs writes.
STEPS = [("apply", apply_benchmark, True), ("preview", preview_benchmark, True), ("start-up", startup_benchmark, True),
         ("skin list", list_benchmark, True), ("marks", marks_benchmark, True), ("view3d", view3d_benchmark, True),
         ("registry", registry_benchmark, False), ("first frame", firstframe_benchmark, True),
         ("game files", gamefiles_benchmark, False),
         ("view memory", view_memory_benchmark, False)]


def main():
    only = [n for n in os.environ.get("SVRAIL_BENCH_ONLY", "").split(",") if n]
    unknown = [n for n in only if n not in [name for name, _, _ in STEPS]]
    if unknown:
        raise SystemExit(f"bench.py: no comparison named {', '.join(unknown)}")
    chosen = [(name, step, inputs) for name, step, inputs in STEPS if not only or name in only]
    WORK.mkdir(parents=True, exist_ok=True)
    if any(inputs for _, _, inputs in chosen):
        print("-- inputs", flush=True)
        make_inputs()
    for name, step, _ in chosen:
        print(f"-- {name}", flush=True)
        step()
    print("\n".join(table()))
    write_results(only or None)
    print(f"\nwritten to {BENCH / 'results.md'}")


if __name__ == "__main__":
    main()

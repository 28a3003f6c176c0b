"""Runs the fuzz targets side by side, each for a time. What they find lands in build/fuzz."""

import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build/fuzz"
TARGETS = sorted(path.stem.removesuffix("_fuzz") for path in ROOT.glob("tests/fuzz/*_fuzz.cpp"))
HANG_SECONDS = 30


def fuzz(name, seconds):
    corpus = BUILD / "corpus" / name
    corpus.mkdir(parents=True, exist_ok=True)
    log = BUILD / f"{name}.log"
    command = [
        BUILD / f"{name}_fuzz",
        f"-max_total_time={seconds}",
        f"-timeout={HANG_SECONDS}",
        "-detect_leaks=0",  # After each input it takes most of the time; it still runs at the end.
        f"-artifact_prefix={BUILD}/{name}-",
        corpus,
        ROOT / "tests/fuzz/seeds" / name,
    ]
    with log.open("w") as output:
        clean = subprocess.run(command, cwd=BUILD, stdout=output, stderr=output).returncode == 0
    summary = log.read_text(errors="replace").splitlines()[-1] if clean else f"FAILED, see {log}"
    print(f"{name:20} {summary}", flush=True)
    return clean


def main():
    parser = argparse.ArgumentParser(prog="./dev fuzz", description=__doc__)
    parser.add_argument("seconds", type=int, nargs="?", default=60)
    parser.add_argument("names", nargs="*", metavar="name", help=", ".join(TARGETS))
    options = parser.parse_args()
    if unknown := set(options.names) - set(TARGETS):
        parser.error(f"no such target: {', '.join(unknown)}")
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(lambda name: fuzz(name, options.seconds), options.names or TARGETS))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())

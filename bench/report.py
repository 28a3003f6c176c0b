"""Runs the benchmarks one after the other and prints the rows of figures.toml as one table.

With arguments, only the benchmark files whose names start with one of them are run.
"""

import importlib
import json
import os
import shutil
import subprocess
import sys
import tomllib
from pathlib import Path

BENCH = Path(__file__).resolve().parent
BUILD = BENCH.parent / "build"
sys.path += [str(BENCH.parent / "tools"), str(BENCH.parent / "tests/qemu")]

MILLISECONDS_PER = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}
# Firmware has no page faults. Were malloc to give memory back, the larger runs would measure them.
KEEP_MEMORY = {"MALLOC_TRIM_THRESHOLD_": str(1 << 30), "MALLOC_MMAP_THRESHOLD_": str(32 << 20)}
NOT_COUNTERS = {"real_time", "cpu_time", "iterations", "repetitions", "threads"}


def run_on_host(name):
    """Each benchmark's best time in milliseconds, and its counters as NAME.COUNTER."""
    command = [BUILD / "bench" / name, "--benchmark_format=json", "--benchmark_min_time=0.2"]
    # The repetitions of all of a file's benchmarks run in a shuffled order, so that a figure and its
    # peer meet the same moments of a busy machine, and the best of each is compared.
    command += ["--benchmark_repetitions=10", "--benchmark_enable_random_interleaving=true"]
    output = subprocess.check_output(command, cwd=BUILD / "bench", env=os.environ | KEEP_MEMORY)
    results = {}
    for run in json.loads(output)["benchmarks"]:
        if run["run_type"] != "iteration":
            continue
        time = run["cpu_time"] * MILLISECONDS_PER[run["time_unit"]]
        results[run["name"]] = min(time, results.get(run["name"], time))
        for key, value in run.items():
            if isinstance(value, float) and key not in NOT_COUNTERS:
                results[f"{run['name']}.{key}"] = value
    return results


def run_script(name):
    """The script's measure() gets an empty folder for its machines."""
    folder = BUILD / "bench" / f"{name}.state"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return importlib.import_module(name).measure(folder)


def make_row(figure, results):
    ours = results[figure["ours"]]
    peer = results[figure["peer"]] if "peer" in figure else None
    ratio = ours / peer if peer else None
    return {
        "figure": figure["title"],
        "unit": figure.get("unit", "ms"),
        "ours": ours,
        "peer": peer,
        "ratio": ratio,
        "limit": figure["limit"],
        "met": (ours if ratio is None else ratio) <= figure["limit"],
    }


def print_table(rows):
    def amount(value, unit=""):
        return "" if value is None else f"{value:.4g} {unit}"

    width = max(len(row["figure"]) for row in rows)
    print(f"\n{'':{width}} {'ours':>14} {'peer':>14} {'ratio':>8} {'limit':>10}")
    for row in rows:
        unit = row["unit"]
        limit = amount(row["limit"], unit if row["ratio"] is None else "")
        print(
            f"{row['figure']:{width}} {amount(row['ours'], unit):>14} {amount(row['peer'], unit):>14}"
            f" {amount(row['ratio']):>8} {limit:>10}  {'' if row['met'] else 'MISSED'}"
        )


def main(prefixes):
    results = {}
    for source in sorted(BENCH.glob("*_bench.*")):
        if source.name.startswith(tuple(prefixes) or ""):
            print(f"==> Measuring {source.stem}", flush=True)
            results |= (
                run_script(source.stem) if source.suffix == ".py" else run_on_host(source.stem)
            )

    figures = tomllib.loads((BENCH / "figures.toml").read_text()).values()
    rows = [make_row(each, results) for each in figures if not prefixes or each["ours"] in results]
    print_table(rows)
    (BUILD / "bench.json").write_text(json.dumps(rows, indent=2) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])

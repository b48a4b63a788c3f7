"""Runs the editor's open and save benchmarks next to the reference tools on
the same bytes, repetition by repetition, and prints each ratio.

    python3 bench/file_bench.py BENCH_BINARY INPUT_FOLDER [REPETITIONS]

The input folder must hold what `BENCH_BINARY --make-inputs` writes."""

import json
import os
import statistics
import subprocess
import sys
import time

SIZES = [int(size) for size in os.environ.get("CVMAP_BENCH_SIZES", "1 4 16 64").split()]
FOLDER = ""
HERE = os.path.dirname(os.path.abspath(__file__))


def timed(commands):
    start = time.perf_counter()
    for command, output in commands:
        with open(output, "wb") as sink:
            subprocess.run(command, stdout=sink, check=True)
    return time.perf_counter() - start


def editor(binary, name, size):
    result = subprocess.run(
        [binary, f"--benchmark_filter=^{name}/mp:{size}/", "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        capture_output=True, text=True, env=dict(os.environ, CVMAP_BENCH_FILES=FOLDER))
    if result.returncode != 0:
        print(f"{name}/{size}: the benchmark ended with {result.returncode}", file=sys.stderr)
        return None
    run = json.loads(result.stdout)["benchmarks"][0]
    if run.get("error_occurred"):
        print(f"{name}/{size}: {run.get('error_message')}", file=sys.stderr)
        return None
    return run["real_time"] / 1000.0, run["memory_ratio"], run.get("megapixels")


def main():
    global FOLDER
    binary, folder = sys.argv[1], sys.argv[2]
    FOLDER = folder
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    samples = {size: {key: [] for key in
                      ("b64d", "python", "python_mem", "open", "open_mem", "b64e", "save", "save_mem")}
               for size in SIZES}
    megapixels = {}
    for repetition in range(repetitions):
        for size in SIZES:
            stem = os.path.join(folder, f"map{size}mp")
            got = samples[size]
            got["b64d"].append(timed([(["base64", "-d", stem + ".b64"], os.devnull)]))
            reference = subprocess.run([sys.executable, os.path.join(HERE, "reference_open.py"), stem + ".cv_map"],
                                       capture_output=True, text=True, check=True).stdout.split()
            got["python"].append(float(reference[0]))
            got["python_mem"].append(int(reference[1]) / (1 << 20))
            if opened := editor(binary, "OpenMap", size):
                got["open"].append(opened[0])
                got["open_mem"].append(opened[1])
                megapixels[size] = opened[2]
            out = stem + ".reference.b64"
            got["b64e"].append(timed([(["base64", "-w", "76", stem + ".bmp"], out), (["sync", out], os.devnull)]))
            os.remove(out)
            if saved := editor(binary, "SaveMap", size):
                got["save"].append(saved[0])
                got["save_mem"].append(saved[1])
        print(f"repetition {repetition + 1} of {repetitions} done", file=sys.stderr)

    median = {size: {key: statistics.median(values) if values else float("nan") for key, values in got.items()}
              for size, got in samples.items()}
    print(f"medians of {repetitions}, milliseconds; ratios are editor / reference (goal in brackets)")
    print(f"{'MP':>4} {'open':>8} {'b64 -d':>8} {'python':>8} {'/b64d':>7} {'/py':>7} {'mem':>6}"
          f" {'save':>8} {'b64+sync':>9} {'/ref':>7} {'mem':>6}")
    for size in SIZES:
        m = median[size]
        print(f"{size:>4} {m['open'] * 1e3:8.1f} {m['b64d'] * 1e3:8.1f} {m['python'] * 1e3:8.1f}"
              f" {m['open'] / m['b64d']:7.2f} {m['open'] / m['python']:7.2f} {m['open_mem']:6.2f}"
              f" {m['save'] * 1e3:8.1f} {m['b64e'] * 1e3:9.1f} {m['save'] / m['b64e']:7.2f} {m['save_mem']:6.2f}")
    print("goals: open/b64d <= 1.0, open/python <= 0.6, save/ref <= 1.2, memory ratio <= 1.3")

    def per_megapixel(key, size):
        return median[size][key] / megapixels.get(size, float("nan"))

    for key, label in (("open", "open"), ("save", "save")):
        if 4 not in median or 64 not in median:
            break
        growth = per_megapixel(key, 64) / per_megapixel(key, 4)
        print(f"{label}: time per megapixel at 64 MP / at 4 MP = {growth:.2f} (goal <= 1.3)")
    print("python peak memory above idle, MiB: "
          + ", ".join(f"{size} MP {median[size]['python_mem']:.0f}" for size in SIZES))


if __name__ == "__main__":
    main()

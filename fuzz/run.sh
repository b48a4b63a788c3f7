#!/usr/bin/env bash
# Builds every fuzz target with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang and libFuzzer) and runs them side by side, one process each, for the
# given number of seconds:
#   fuzz/run.sh [seconds] [target...]      (default: 60 seconds, all targets)
# Each run starts from the seeds in fuzz/corpus/ and grows a corpus of its
# own under the build folder; a crash leaves its input there and fails the
# script.  Prints each target's executions and outcome.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CVMAP_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true

packages=(clang libclang-rt-14-dev cmake ninja-build qt6-base-dev nlohmann-json3-dev)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCVMAP_BUILD_FUZZ=ON -DCVMAP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel

# What each target starts from, and the dictionary it uses.
seeds_of() {
    case "$1" in
        fuzz_canvasload) echo "$root/fuzz/corpus/mapfile" ;;
        *) echo "$root/fuzz/corpus/${1#fuzz_}" ;;
    esac
}
dictionary_of() {
    case "$1" in
        fuzz_mapfile | fuzz_canvasload) echo "$root/fuzz/mapfile.dict" ;;
        fuzz_prefs) echo "$root/fuzz/prefs.dict" ;;
    esac
}

targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(fuzz_mapfile fuzz_canvasload fuzz_base64 fuzz_prefs)
fi

# The font library's process-long cache is no leak of ours.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

runs="$build/fuzz-runs"
mkdir -p "$runs"
pids=()
for target in "${targets[@]}"; do
    corpus="$runs/$target/corpus"
    mkdir -p "$corpus" "$runs/$target/crashes"
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
             -artifact_prefix="$runs/$target/crashes/")
    dictionary="$(dictionary_of "$target")"
    [ -n "$dictionary" ] && options+=(-dict="$dictionary")
    "$build/fuzz/$target" "${options[@]}" "$corpus" "$(seeds_of "$target")" >"$runs/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    if wait "${pids[$i]}"; then
        outcome="no finding"
    else
        outcome="FINDING (see $runs/$target.log and $runs/$target/crashes/)"
        failed=1
    fi
    executions="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$runs/$target.log" | grep -o '[0-9]*$' | head -n 1 || echo "?")"
    echo "$target: $executions executions in ${seconds} s, $outcome"
done
exit "$failed"

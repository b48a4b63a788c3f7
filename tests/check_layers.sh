#!/usr/bin/env bash
# The folders of src/ are layers: each may include only its own headers and
# those of the folders before it, and may call only code of its own and of
# the folders before it.  Lists every include that goes the other way (or
# names a folder that is no layer) and, given each layer's library, every
# call into a layer above, and fails if there is one.
#
#   check_layers.sh SRC [LAYER=LIBRARY ...]   check the tree (and libraries)
#   check_layers.sh --self-test               show that both checks catch a fault
#
# A static library links even when it calls upward (the program links all of
# them), so the calls are read from the libraries' symbol tables: a symbol
# that a layer needs and neither it nor a layer below defines, but a layer
# above does, is an upward call.
set -u

layers=(${CVMAP_LAYERS:-platform widgets shell mapfile canvas palettes mainwindow app})

rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

# Every #include "folder/..." of a layer that names a later folder, or none.
check_includes() {
    local src=$1 layer own hit file target other
    for layer in "${layers[@]}"; do
        own=$(rank "$layer")
        while IFS= read -r hit; do
            [ -n "$hit" ] || continue
            file=${hit%%:*}
            target=$(sed -E 's/.*#include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$hit")
            other=$(rank "$target")
            if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
                echo "${file#"$src"/}: includes $target/ from $layer/"
            fi
        done < <(grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' -r "$src/$layer" 2>/dev/null)
    done
}

# Every call of a layer's library into a layer above it: a symbol that the
# layer needs whose lowest definition lies in a layer above.
check_calls() {
    local pair i
    declare -A library=()
    for pair in "$@"; do
        library[${pair%%=*}]=${pair#*=}
    done
    for i in "${!layers[@]}"; do
        [ -n "${library[${layers[$i]}]:-}" ] || continue
        # "D rank symbol" for what it defines, weak symbols too; "U rank
        # member symbol" for what a member needs from elsewhere.
        nm -g --defined-only --format=posix "${library[${layers[$i]}]}" 2>/dev/null \
            | awk -v rank="$i" 'NF >= 2 && $1 !~ /:$/ {print "D", rank, $1}'
        nm -g -u --format=posix "${library[${layers[$i]}]}" 2>/dev/null | awk -v rank="$i" '
            /\[.*\]:$/ { member = $0; sub(/^.*\[/, "", member); sub(/\]:$/, "", member); next }
            /:$/ { next }
            NF >= 2 { print "U", rank, member, $1 }'
    done | awk -v names="${layers[*]}" '
        BEGIN { split(names, layer, " ") }
        $1 == "D" { if (!($3 in lowest) || $2 < lowest[$3]) lowest[$3] = $2; next }
        { needed[++n] = $0 }
        END {
            for (k = 1; k <= n; ++k) {
                split(needed[k], f, " ")
                if ((f[4] in lowest) && lowest[f[4]] > f[2])
                    print layer[f[2] + 1] "/ (" f[3] "): calls " f[4] " of " layer[lowest[f[4]] + 1] "/"
            }
        }' | sort -u | c++filt
}

check() {
    local src=$1 faults includes calls=0
    shift
    faults=$(check_includes "$src")
    includes=$(grep -c . <<<"$faults")
    [ -n "$faults" ] && echo "$faults"
    if [ "$#" -gt 0 ]; then
        faults=$(check_calls "$@")
        calls=$(grep -c . <<<"$faults")
        [ -n "$faults" ] && echo "$faults"
    fi
    if [ "$includes" -gt 0 ] || [ "$calls" -gt 0 ]; then
        echo "$includes include(s) and $calls call(s) against the layer order: ${layers[*]}"
        return 1
    fi
    if [ "$#" -gt 0 ]; then
        echo "every include and every call follows the layer order: ${layers[*]}"
    else
        echo "every include follows the layer order: ${layers[*]}"
    fi
}

# A two-layer tree that is clean, then one with an upward include, then one
# with an upward call: the check must pass the first and fail the others.
self_test() {
    local scratch status=0
    scratch=$(mktemp -d)
    mkdir -p "$scratch/src/low" "$scratch/src/high"
    printf 'int lowValue();\n' >"$scratch/src/low/low.h"
    printf 'int lowValue() { return 1; }\n' >"$scratch/src/low/low.cpp"
    printf '#include "low/low.h"\nint highValue();\n' >"$scratch/src/high/high.h"
    printf '#include "high/high.h"\nint highValue() { return lowValue() + 1; }\n' >"$scratch/src/high/high.cpp"
    build() {
        (cd "$scratch" && g++ -c -I src src/low/low.cpp -o low.o && g++ -c -I src src/high/high.cpp -o high.o \
            && rm -f low.a high.a && ar qc low.a low.o && ar qc high.a high.o)
    }
    run() { CVMAP_LAYERS="low high" bash "$0" "$scratch/src" "low=$scratch/low.a" "high=$scratch/high.a"; }

    build || { echo "self-test: could not compile"; rm -rf "$scratch"; return 1; }
    if ! run >"$scratch/out"; then
        echo "self-test: a clean tree fails:"; cat "$scratch/out"; status=1
    fi

    printf '#include "high/high.h"\n' >>"$scratch/src/low/low.h"
    if run >"$scratch/out" || ! grep -q 'includes high/ from low/' "$scratch/out"; then
        echo "self-test: an upward include passes:"; cat "$scratch/out"; status=1
    fi
    printf 'int lowValue();\n' >"$scratch/src/low/low.h"

    printf 'int highValue();\nint lowValue() { return highValue() - 1; }\n' >"$scratch/src/low/low.cpp"
    build
    if run >"$scratch/out" || ! grep -q 'calls highValue() of high/' "$scratch/out"; then
        echo "self-test: an upward call passes:"; cat "$scratch/out"; status=1
    fi
    rm -rf "$scratch"
    [ "$status" -eq 0 ] && echo "self-test: the check passes a clean tree and fails an upward include and an upward call"
    return "$status"
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
    exit $?
fi
check "${1:-$(dirname "$0")/../src}" "${@:2}"

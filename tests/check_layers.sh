#!/usr/bin/env bash
# The folders of src/ are layers: each may include only its own headers and
# those of the folders before it.  Lists every include that goes the other
# way (or names a folder that is no layer) and fails if there is one.
set -u
src="${1:-$(dirname "$0")/../src}"
layers=(platform shell canvas palettes mainwindow app)

rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

faults=0
for layer in "${layers[@]}"; do
    own=$(rank "$layer")
    while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        file=${hit%%:*}
        target=$(sed -E 's/.*#include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$hit")
        other=$(rank "$target")
        if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
            echo "${file#"$src"/}: includes $target/ from $layer/"
            faults=$((faults + 1))
        fi
    done < <(grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' -r "$src/$layer" 2>/dev/null)
done
if [ "$faults" -gt 0 ]; then
    echo "$faults include(s) against the layer order: ${layers[*]}"
    exit 1
fi
echo "every include follows the layer order: ${layers[*]}"

#!/usr/bin/env bash
# What the two commands of the README do before anything is built, with the
# package tools, cmake and the editor replaced by stand-ins that only note
# how they were called (every package counts as missing):
# run-editor.sh without a display says so and does nothing else; with one
# it installs only what the editor needs, builds the editor alone and starts
# it; setup.sh on its own installs and builds everything.
#   check_scripts.sh <source folder>
set -u
source="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
faults=0
fault() {
    echo "FAULT: $*"
    faults=$((faults + 1))
}

mkdir -p "$work/bin" "$work/build"
calls="$work/calls"
for tool in dpkg-query apt-get sudo cmake; do
    printf '#!/bin/sh\necho "%s $*" >> "%s"\n[ "%s" = dpkg-query ] && exit 1\nexit 0\n' \
        "$tool" "$calls" "$tool" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
printf '#!/bin/sh\necho "cvmap-editor $*" >> "%s"\n' "$calls" > "$work/build/cvmap-editor"
chmod +x "$work/build/cvmap-editor"

# Runs a script of the source folder with the stand-ins first on the path;
# its status, its error output and the calls it made are kept.
run() {
    : > "$calls"
    env PATH="$work/bin:$PATH" CVMAP_BUILD_DIR="$work/build" "$@" > /dev/null 2> "$work/stderr"
    status=$?
}
installed() {
    grep 'apt-get install' "$calls"
}

echo "== run-editor.sh without a display"
run env -u DISPLAY -u WAYLAND_DISPLAY bash "$source/scripts/run-editor.sh"
[ $status -ne 0 ] || fault "it went on without a display"
grep -q "No display" "$work/stderr" || fault "it did not say that it needs a display: $(cat "$work/stderr")"
[ -s "$calls" ] && fault "it installed or built before it looked for a display: $(tr '\n' ';' < "$calls")"

echo "== run-editor.sh on a display"
run env DISPLAY=:0 bash "$source/scripts/run-editor.sh"
[ $status -eq 0 ] || fault "it failed: $(cat "$work/stderr")"
for package in qt6-base-dev cmake g++ nlohmann-json3-dev; do
    installed | grep -qw -- "$package" || fault "it did not install $package"
done
for package in xvfb xdotool openbox metacity jq; do
    installed | grep -qw -- "$package" && fault "it installed $package, which only the tests need"
done
grep -q '^cmake --build .* --target cvmap-editor$' "$calls" || fault "it did not build the editor alone"
[ "$(tail -n 1 "$calls")" = "cvmap-editor " ] || fault "it did not start the editor last: $(tail -n 1 "$calls")"

echo "== setup.sh on its own"
run bash "$source/scripts/setup.sh"
[ $status -eq 0 ] || fault "it failed: $(cat "$work/stderr")"
for package in qt6-base-dev xvfb openbox metacity dbus-daemon jq; do
    installed | grep -qw -- "$package" || fault "it did not install $package"
done
grep -q '^cmake --build' "$calls" || fault "it built nothing"
grep -q -- '--target' "$calls" && fault "it built one target only"

[ $faults -eq 0 ] && echo "the scripts do what the README says"
exit $((faults > 0))

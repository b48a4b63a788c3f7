#!/usr/bin/env bash
# Installs the built editor into a fresh prefix, as a packager or a user
# does, and checks what lands there: the editor, a desktop entry that
# desktop-file-validate accepts and that starts the installed editor, and
# the icon in every size the entry's icon name needs.  The prefix has a
# space in it, so the entry's quoting is put to the test.
#   check_install.sh <cmake> <build folder> <source folder>
set -u
cmake="$1"
build="$2"
source="$3"
id=com.halvorix.CorvatelMapTool

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/Corvatel Map Tool"
faults=0
fault() {
    echo "FAULT: $*"
    faults=$((faults + 1))
}

# The first argument of an Exec line (after the entry's own escapes are
# undone): up to the first space, or a double-quoted string in which a
# backslash escapes the next character; %% stands for %.
first_argument() {
    local line="$1" argument="" i=1 c
    if [ "${line:0:1}" != '"' ]; then
        argument="${line%% *}"
    else
        while [ "$i" -lt "${#line}" ]; do
            c="${line:$i:1}"
            if [ "$c" = '\' ]; then
                i=$((i + 1))
                argument+="${line:$i:1}"
            elif [ "$c" = '"' ]; then
                break
            else
                argument+="$c"
            fi
            i=$((i + 1))
        done
    fi
    printf '%s' "${argument//%%/%}"
}

"$cmake" --install "$build" --prefix "$prefix" || { echo "cmake --install failed"; exit 1; }

editor="$prefix/bin/cvmap-editor"
[ -x "$editor" ] || fault "no executable $editor"

entry="$prefix/share/applications/$id.desktop"
if [ ! -f "$entry" ]; then
    fault "no desktop entry $entry"
else
    if ! command -v desktop-file-validate >/dev/null; then
        fault "desktop-file-validate is not installed (Debian package desktop-file-utils)"
    elif ! desktop-file-validate "$entry"; then
        fault "desktop-file-validate rejects $entry"
    fi
    value() { sed -n "s/^$1=//p" "$entry"; }
    [ "$(value Name)" = "Corvatel Map Tool" ] || fault "Name is '$(value Name)'"
    [ "$(value Type)" = "Application" ] || fault "Type is '$(value Type)'"
    [[ ";$(value Categories)" == *";Graphics;"* ]] || fault "Categories '$(value Categories)' lack Graphics"
    [ "$(value Icon)" = "$id" ] || fault "Icon is '$(value Icon)'"
    # The program that a launcher starts: the Exec line's first argument.
    program="$(first_argument "$(value Exec | sed 's/\\\\/\\/g')")"
    [ "$program" = "$editor" ] || fault "Exec starts '$program', not the installed $editor"
fi

for size in 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -f "$icon" ]; then
        fault "no icon $icon"
        continue
    fi
    # A PNG: the signature, then the header chunk's width and height.
    signature="$(od -An -tx1 -N8 "$icon" | tr -d ' \n')"
    [ "$signature" = "89504e470d0a1a0a" ] || fault "$icon is no PNG"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width x $height" = "$size x $size" ] || fault "$icon is $width x $height, not $size x $size"
    cmp -s "$icon" "$source/resources/icons/appicon_$size.png" || fault "$icon is not the drawn icon of $size"
done

if [ "$faults" -gt 0 ]; then
    echo "$faults fault(s) in the installed files"
    exit 1
fi
echo "installed editor, desktop entry and icons are in place under $prefix"

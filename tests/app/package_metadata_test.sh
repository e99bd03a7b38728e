#!/usr/bin/env bash
# What a distribution reads off the installed tree besides the game: the manual page with
# every flag of --help, the machine-readable copyright, the changelog of this version, the
# AppStream metadata (valid to the pedantic level, its pictures committed, its id the desktop
# entry's). Both Debian files compressed as Debian wants.
#   package_metadata_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*"; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
game="$prefix/games/skylorn"
id=games.skylorn.skylorn
man="$prefix/share/man/man6/skylorn.6.gz"
doc="$prefix/share/doc/skylorn"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
entry="$prefix/share/applications/$id.desktop"
for f in "$man" "$doc/copyright" "$doc/changelog.gz" "$metainfo" "$entry"; do
    [ -f "$f" ] || fail "${f#"$prefix"/} is not installed"
done

# gzip -9n: maximum compression (flags byte 02) and no time stamp, so builds repeat.
for f in "$man" "$doc/changelog.gz"; do
    header=$(od -A n -t x1 -N 9 "$f" | tr -d ' \n')
    [ "${header:0:16}" = 1f8b080000000000 ] && [ "${header:16:2}" = 02 ] ||
        fail "${f#"$prefix"/} is not compressed with gzip -9n (header $header)"
done

version=$("$game" --version | grep -oE '[0-9]+(\.[0-9]+)+') || fail "--version printed no version"
changelog_version=$(zcat "$doc/changelog.gz" | head -1 | sed -nE 's/^skylorn \(([^)]*)\).*/\1/p')
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's latest entry is '$changelog_version', the game is $version"

roff=$(zcat "$man" | sed 's/\\-/-/g')
for flag in $("$game" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    printf '%s\n' "$roff" | grep -qE "^\.BI? $flag( |$)" ||
        fail "the manual page has no entry for $flag, which --help lists"
done
if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page does not format cleanly: $warnings"
fi

# The copyright file is machine-readable: every licence a Files paragraph names has its own
# paragraph with the text or where Debian keeps it.
head -1 "$doc/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file does not declare the machine-readable format"
used=$(awk '/^Files:/ { files = 1 } /^$/ { files = 0 } files && /^License:/ { print $2 }' \
    "$doc/copyright" | sort -u)
[ -n "$used" ] || fail "the copyright file has no Files paragraph with a licence"
for licence in $used; do
    awk -v l="$licence" 'BEGIN { RS = "" } $1 == "License:" && $2 == l && NF > 2 { found = 1 }
        END { exit !found }' "$doc/copyright" ||
        fail "the copyright file names $licence without a paragraph of its own"
done

appstream=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
    fail "the AppStream metadata is not valid: $appstream"
! printf '%s\n' "$appstream" | grep -q '^P:' || fail "AppStream's pedantic notes: $appstream"

python3 - "$metainfo" "$entry" "$source/packaging/screenshots" "$version" "$prefix" <<'PY' || exit 1
import os, struct, sys
import xml.etree.ElementTree as ET

metainfo, entry, shots, version, prefix = sys.argv[1:]
root = ET.parse(metainfo).getroot()
errors = []
component = root.findtext("id")
desktop_id = os.path.basename(entry)
if desktop_id != component + ".desktop":
    errors.append(f"the component id {component} is not the desktop entry's {desktop_id}")
if root.findtext("launchable") != desktop_id:
    errors.append(f"the launchable {root.findtext('launchable')} is not {desktop_id}")
newest = root.find("releases/release")
if newest is None or newest.get("version") != version:
    errors.append(f"the newest release is not the game's version {version}")
icon = [l.split("=", 1)[1].strip() for l in open(entry) if l.startswith("Icon=")]
if not icon or not os.path.exists(f"{prefix}/share/icons/hicolor/48x48/apps/{icon[0]}.png"):
    errors.append(f"the desktop entry's icon {icon} is not installed")
images = root.findall("screenshots/screenshot/image")
if not images:
    errors.append("the metadata shows no screenshot")
for image in images:
    url = image.text.strip()
    picture = os.path.join(shots, os.path.basename(url))
    if not url.startswith("https://"):
        errors.append(f"{url} is not an https address")
    if not os.path.isfile(picture):
        errors.append(f"{url} names no picture in packaging/screenshots/")
        continue
    with open(picture, "rb") as f:
        head = f.read(24)
    size = struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None
    if size != (int(image.get("width", 0)), int(image.get("height", 0))):
        errors.append(f"{picture} is {size}, the metadata says "
                      f"{image.get('width')}x{image.get('height')}")
for control in ("keyboard", "pointing", "gamepad", "touch"):
    if not root.findall(f"./*[control='{control}']"):
        errors.append(f"the metadata says nothing of the {control} control")
if root.find("developer/name") is None:
    errors.append("the metadata names no developer")
for error in errors:
    print("FAIL:", error)
sys.exit(1 if errors else 0)
PY
echo "package metadata: manual page, copyright, changelog, AppStream and desktop entry are sound"

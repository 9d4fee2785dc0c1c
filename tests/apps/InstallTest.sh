#!/usr/bin/env bash
# The programs find their files in the build tree and in an installation.
#  1. The build tree: bin/ holds both programs, and the demo edition started from there copies the
#     template database of share/thequillon/ to the user's personal folder.
#  2. `cmake --install` into a temporary prefix (with a blank in its path): exactly the programs, the
#     template database, two desktop entries and two icons, in the freedesktop layout; the entries
#     pass desktop-file-validate and name the installed programs and icons; the installed demo
#     edition copies the installed template (given a content of its own here, so that a copy from the
#     build tree would be noticed).
# The demo edition runs on the offscreen platform with a private home and data folder; it is ended
# once its start form has made the copy.
# Arguments: the build folder and the cmake program.
set -euo pipefail
build=$(cd "$1" && pwd)
cmake=${2:-cmake}

work=$(mktemp -d)
demo_pid=
cleanup() {
  if [ -n "$demo_pid" ]; then
    kill "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# demo_copies_template <program> <template> <label>: starts the demo edition and waits until its
# personal copy exists (at most two minutes), then compares it with the template and ends the program.
demo_copies_template() {
  local program=$1 template=$2 label=$3
  local home="$work/home-$label"
  local copy="$home/data/TheQuillon/TheQuillonDemo.db"
  mkdir -p "$home"
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=offscreen "$program" >"$work/$label.log" 2>&1 &
  demo_pid=$!
  for _ in $(seq 1 600); do
    [ -f "$copy" ] && break
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.2
  done
  [ -f "$copy" ] || { cat "$work/$label.log" >&2; fail "$label: the demo edition made no personal copy of $template"; }
  cmp -s "$copy" "$template" || fail "$label: the personal copy is not the template $template"
  kill -0 "$demo_pid" 2>/dev/null || fail "$label: the demo edition ended instead of showing its start form"
  kill "$demo_pid"
  wait "$demo_pid" 2>/dev/null || true
  demo_pid=
}

# 1. The build tree.
for program in TheQuillon TheQuillonDemo; do
  [ -x "$build/bin/$program" ] || fail "the build has no bin/$program"
done
[ -s "$build/share/thequillon/TheQuillonDemo.db" ] || fail "the build has no share/thequillon/TheQuillonDemo.db"
demo_copies_template "$build/bin/TheQuillonDemo" "$build/share/thequillon/TheQuillonDemo.db" build-tree

# 2. An installation.
prefix="$work/pre fix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}
expected="bin/TheQuillon
bin/TheQuillonDemo
share/applications/thequillon-demo.desktop
share/applications/thequillon.desktop
share/icons/hicolor/scalable/apps/thequillon-demo.svg
share/icons/hicolor/scalable/apps/thequillon.svg
share/thequillon/TheQuillonDemo.db"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed") || true)"
for program in TheQuillon TheQuillonDemo; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/setup installs desktop-file-utils)"
for entry in "thequillon TheQuillon" "thequillon-demo TheQuillonDemo"; do
  read -r id program <<<"$entry"
  file="$prefix/share/applications/$id.desktop"
  report=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate refuses $id.desktop: $report"
  [ -z "$report" ] || fail "desktop-file-validate remarks on $id.desktop: $report"
  grep -qxF "Exec=\"$prefix/bin/$program\"" "$file" || fail "$id.desktop does not start $prefix/bin/$program: $(grep '^Exec=' "$file")"
  grep -qxF "Icon=$id" "$file" || fail "$id.desktop does not name the icon $id"
  # The window class Qt gives the program's windows on X11 is the program's name.
  grep -qxF "StartupWMClass=$program" "$file" || fail "$id.desktop does not claim the windows of $program"
  grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "$id.svg is no SVG image"
done

printf 'the installed template, %s\n' "$RANDOM$RANDOM" >"$prefix/share/thequillon/TheQuillonDemo.db"
demo_copies_template "$prefix/bin/TheQuillonDemo" "$prefix/share/thequillon/TheQuillonDemo.db" installed
echo "installation complete and working under $prefix"

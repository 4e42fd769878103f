#!/usr/bin/env bash
# Checks every quoted #include of the add-on's folders and of the simulated host against the
# layer order: Src -> framework/{app, elements, library, construction, drafting, io} ->
# framework/geometry -> framework/base -> host, with hostsim -> host beside. A file may include
# its own layer and the layers below it; nothing in the add-on includes hostsim.
# Usage: check_includes.sh [ROOT]. Prints each offending include as FILE:LINE and exits 1.
set -euo pipefail
root=${1:-.}
cd "$root"

# The rank of a path's layer; empty when the path belongs to no layer.
rank() {
  case "$1" in
    host/*) echo 0 ;;
    framework/base/*) echo 1 ;;
    framework/geometry/*) echo 2 ;;
    framework/app/* | framework/elements/* | framework/library/* | framework/construction/* | \
      framework/drafting/* | framework/io/*) echo 3 ;;
    # The add-on's own folders, lowest first: the covering kinds and menus; the coverings' plan
    # geometry; the settings chooser; the covering engine; the wall and the plate coverings; the
    # tools standing on them (the coverings' task shell, the column tool, the upgrade); the module.
    Src/kinds/*) echo 4 ;;
    Src/coverings/geometry/*) echo 5 ;;
    Src/settings/*) echo 6 ;;
    Src/coverings/engine/*) echo 7 ;;
    Src/coverings/wall/* | Src/coverings/plates/*) echo 8 ;;
    Src/coverings/* | Src/column/* | Src/upgrade/*) echo 9 ;;
    Src/*) echo 10 ;;
    hostsim/*) echo hostsim ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  from=$(rank "$file")
  [ -n "$from" ] || continue
  while IFS=: read -r line target; do
    # The add-on's generated id-record header belongs to the entry functions alone.
    if [ "$target" = "addon_resources.h" ]; then
      [ "${file%%/*}" = "Src" ] && continue
    fi
    to=$(rank "$target")
    ok=1
    if [ -z "$to" ]; then
      ok=0
    elif [ "$from" = hostsim ]; then
      [ "$to" = hostsim ] || [ "$to" = 0 ] || ok=0
    elif [ "$to" = hostsim ] || [ "$to" -gt "$from" ]; then
      ok=0
    fi
    if [ "$ok" = 0 ]; then
      echo "$file:$line: includes \"$target\" against the layer order"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(find Src framework host hostsim -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.def' \) 2>/dev/null | sort)
exit $status

#!/usr/bin/env bash
# Checks every quoted #include of the add-on's folders and of the simulated host against the
# floors of the house. From the bottom: host; framework/base; framework/geometry; the framework's
# io (files, XML, settings, the product database), elements (the element model), library (library
# parts, parameters, attributes and the project context that owns them), construction, drafting
# (the drafting and view elements, doors and windows in their walls among them) and app (the
# application, its tasks, notices and dialogs); Src on top. A file may include its own floor and
# the floors below it; hostsim stands beside and sees only host; nothing in the add-on includes
# hostsim. The ties the element model's own shape needs are listed below, each with its reason.
# Usage: check_includes.sh [ROOT]. Prints each offending include as FILE:LINE and each listed tie
# that its file no longer makes, and exits 1 when there is either.
set -euo pipefail
root=${1:-.}
cd "$root"

# The rank of a path's floor, into r; empty when the path belongs to none. A floor may include
# the ranks up to its own. The first pattern that matches counts, so a folder's own line goes
# above its parent's; Src's folders rank from 20 up, above every framework floor.
rank() {
  case "$1" in
    host/*) r=0 ;;
    framework/base/*) r=1 ;;
    framework/geometry/*) r=2 ;;
    framework/io/*) r=3 ;;
    framework/elements/*) r=4 ;;
    framework/library/*) r=5 ;;
    framework/construction/*) r=6 ;;
    framework/drafting/*) r=7 ;;
    framework/app/*) r=8 ;;
    # The add-on's own folders, lowest first: the covering kinds and menus; the coverings' plan
    # geometry; the settings chooser; the covering engine; the wall and the plate coverings; the
    # tools standing on them (the coverings' task shell, the column tool, the upgrade); the module.
    Src/kinds/*) r=20 ;;
    Src/coverings/geometry/*) r=21 ;;
    Src/settings/*) r=22 ;;
    Src/coverings/engine/*) r=23 ;;
    Src/coverings/wall/* | Src/coverings/plates/*) r=24 ;;
    Src/coverings/* | Src/column/* | Src/upgrade/*) r=25 ;;
    Src/*) r=26 ;;
    hostsim/*) r=hostsim ;;
    *) r="" ;;
  esac
}

# Upward includes the element model's own shape needs: "FILE INCLUDED reason", one a line.
ties="\
framework/elements/element.cpp framework/library/attribute.h the element base tests and replaces the attributes it is handed by their kind
framework/elements/layer_check.cpp framework/library/attribute.h the element base's layer check reads its layer's name as an attribute
framework/elements/layer_check.cpp framework/app/notify.h the element base's layer check asks the user in host alerts
framework/elements/drawing_line_types.cpp framework/library/project.h a drawing rewrites a line type through its project's specification
framework/elements/drawing_line_types.cpp framework/library/specification.h a drawing rewrites a line type through its project's specification
framework/elements/drawing_line_types.cpp framework/library/attribute.h a drawing rewrites a line type through its project's specification
framework/elements/model_3d.cpp framework/library/project.h the 3D model of a door or window is raised to its wall's story level in the project's story list
framework/elements/model_3d.cpp framework/library/story_list.h the 3D model of a door or window is raised to its wall's story level in the project's story list
framework/elements/element_set.cpp framework/library/project.h an element set hands out its members through the project's plan
framework/elements/drawing_section_line.cpp framework/drafting/cut_plane.h a drawing finds the section line of its current window among the section and elevation markers
framework/elements/element_host_ops.cpp framework/app/event.h an element follows the transformation of the element event it is handed
framework/library/object_placement.cpp framework/app/notify.h an object's settings dialog asks about its layer in a notice's alert
framework/construction/wall_duplicate.cpp framework/drafting/joinery.h a wall's duplicate takes copies of its doors and windows, which the joinery makes in another wall
"

# Whether the include is a listed tie with its reason.
listed() {
  local f t reason
  while read -r f t reason; do
    [ "$f" = "$1" ] && [ "$t" = "$2" ] && [ -n "$reason" ] && return 0
  done <<< "$ties"
  return 1
}

status=0
while IFS=: read -r file line target; do
  rank "$file"
  from=$r
  [ -n "$from" ] || continue
  # The add-on's generated id-record header belongs to the entry functions alone.
  if [ "$target" = "addon_resources.h" ]; then
    [ "${file%%/*}" = "Src" ] && continue
  fi
  rank "$target"
  to=$r
  ok=1
  if [ -z "$to" ]; then
    ok=0
  elif [ "$from" = hostsim ]; then
    [ "$to" = hostsim ] || [ "$to" = 0 ] || ok=0
  elif [ "$to" = hostsim ]; then
    ok=0
  elif [ "$to" -gt "$from" ] && ! listed "$file" "$target"; then
    ok=0
  fi
  if [ "$ok" = 0 ]; then
    echo "$file:$line: includes \"$target\" against the layer order"
    status=1
  fi
done < <(find Src framework host hostsim -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.def' \) \
           2>/dev/null | sort | xargs -r grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
         sed 's/^\([^:]*\):\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2:\3/')

# A listed tie whose file no longer makes it is taken off the list.
while read -r f t reason; do
  [ -n "$f" ] && [ -f "$f" ] || continue
  if ! grep -q "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$t\"" "$f"; then
    echo "$f: the listed tie to \"$t\" is no longer made; take it off the list"
    status=1
  fi
done <<< "$ties"
exit $status

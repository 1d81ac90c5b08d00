#!/usr/bin/env bash
# The user guide's check of dialog help topics: every dialog template of the resource sources has
# a topic, every topic leads to a section the guide has, and every topic belongs to a template
# (a page's own variant is TEMPLATE_variant); the guide is made only when all hold, with each
# topic placed first inside its section's heading.
#   help-topics-test.sh MAKE-USER-GUIDE.py
set -uo pipefail
maker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/resources/sub"
printf '[Dialog IDD_A]\nCaption\t"A"\n' >"$work/resources/a.rsrc"
printf '[Dialog IPP_B]\nCaption\t"B"\n' >"$work/resources/sub/b.rsrc"
printf '# Guide\n\n## Alpha\n\nText.\n\n## Beta\n\nText.\n' >"$work/README.md"
failures=0
cases=0
# name | map lines | expected exit (0 made, 1 refused) | text the output or the error holds
while IFS='|' read -r name map code expect; do
  cases=$((cases + 1))
  printf "$map" >"$work/map.txt"
  rm -f "$work/guide.html"
  out=$(/usr/bin/python3 "$maker" "$work/guide.html" --topics "$work/map.txt" --resources "$work/resources" \
    "$work/README.md" 2>&1)
  rc=$?
  [ $rc -eq 0 ] && out=$(cat "$work/guide.html")
  fault=""
  if [ $rc -ne "$code" ] || ! grep -qF -- "$expect" <<<"$out"; then
    fault="exit $rc, wanted $code with: $expect"
  elif [ "$code" -ne 0 ] && [ -e "$work/guide.html" ]; then
    fault="a guide was made"
  fi
  if [ -n "$fault" ]; then
    echo "FAIL $name: $fault"
    echo "$out" | head -3
    failures=$((failures + 1))
  fi
done <<'CASES'
complete|IDD_A\treadme-alpha\nIPP_B\treadme-beta\nIPP_B_Other\treadme-beta\n|0|<h2 id="readme-beta"><span id="IPP_B"></span><span id="IPP_B_Other"></span>
a section as target|IDD_A\treadme\nIPP_B\treadme-beta\n|0|<section id="readme"><span id="IDD_A"></span>
a template without topic|IDD_A\treadme-alpha\n|1|the dialog IPP_B has no section
an anchor the guide lacks|IDD_A\treadme-gamma\nIPP_B\treadme-beta\n|1|map.txt:1: the guide has no section readme-gamma
a topic of no template|IDD_A\treadme-alpha\nIPP_B\treadme-beta\nIDD_C\treadme-alpha\n|1|map.txt:3: IDD_C is no dialog template's topic
a topic twice|IDD_A\treadme-alpha\nIDD_A\treadme-beta\nIPP_B\treadme-beta\n|1|map.txt:2: a line is TOPIC<TAB>anchor
CASES
echo "$((cases - failures)) passed, $failures failed"
[ $failures -eq 0 ]

#!/usr/bin/env bash
# Every catalogue compiles, is wholly translated and has no fuzzy entry, and
# the template and the catalogues hold every text that the sources mark.
#   catalogues_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}

complete() {
  local statistics
  statistics=$(msgfmt --check --statistics -o /dev/null "$1" 2>&1) || { echo "$statistics"; return 1; }
  echo "$1: $statistics"
  [[ $statistics != *untranslated* && $statistics != *fuzzy* ]]
}

# The template as the build extracts it now, with the keywords of the code.
cd "$source_dir"
xgettext --from-code=UTF-8 --add-comments --keyword=_ --keyword=N_ --keyword=C_:1c,2 \
  --keyword=NC_:1c,2 --files-from=po/POTFILES --output="$work/fresh.pot" 2>"$work/xgettext.log" ||
  { cat "$work/xgettext.log"; echo "0 passed, 1 failed"; exit 1; }
# Every file that marks a text for translation is one the template is made from.
listed() {
  local file missing=0
  for file in $(grep -rlE '\bN?_\("|translatable="yes"' src data/ui | sort); do
    grep -qx "$file" po/POTFILES || { echo "not in po/POTFILES: $file"; missing=1; }
  done
  return "$missing"
}
check "every file with marked texts is in po/POTFILES" listed
check "template holds every marked text" msgcmp --use-untranslated po/dravonel.pot "$work/fresh.pot"
for language in $(cat po/LINGUAS); do
  check "$language catalogue complete" complete "po/$language.po"
  check "$language catalogue holds every marked text" msgcmp "po/$language.po" "$work/fresh.pot"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

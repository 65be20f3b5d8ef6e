#!/usr/bin/env bash
# A program whose forms or stylesheet are missing or broken ends at once with
# one line on standard error that names the file, and a failure status.
#   broken_data_test.sh PROGRAM DATA_DIR
set -uo pipefail
program=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# The program finds data/ beside the folder that holds it.
mkdir -p "$work/root/bin" "$work/home"
mkdir -m 700 "$work/runtime"
cp "$program" "$work/root/bin/dravonel"

try() {
  local what=$1 file=$2
  rm -rf "$work/root/data"
  cp -r "$data" "$work/root/data"
  shift 2
  "$@"
  HOME=$work/home XDG_RUNTIME_DIR=$work/runtime timeout 20 "$work/root/bin/dravonel" >/dev/null 2>"$work/stderr"
  local status=$?
  local lines
  lines=$(wc -l <"$work/stderr")
  if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && grep -q "$file" "$work/stderr"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what: status $status, standard error:"
    cat "$work/stderr"
  fi
}

try "missing main form" game.ui rm "$work/root/data/ui/game.ui"
try "broken main form" game.ui sh -c "echo '<interface><object' > '$work/root/data/ui/game.ui'"
try "form without an object" game.ui sed -i 's/id="lblVocable"/id="lblSomethingElse"/' "$work/root/data/ui/game.ui"
try "missing stylesheet" dravonel.css rm "$work/root/data/ui/dravonel.css"
try "broken stylesheet" dravonel.css sh -c "echo 'button { color: ; }}}' > '$work/root/data/ui/dravonel.css'"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

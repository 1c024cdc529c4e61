#!/usr/bin/env bash
# tools/dev.sh as users of every kind meet it, on a copy of the script in a
# scratch tree whose commands are stand-ins: who runs it (root or not),
# whether sudo is there and lets them, and whether a package is missing.
# A missing package with no way to root stops the script before anything is
# built, non-zero, with the apt-get line to run as root; otherwise the
# package is installed (through sudo where the user is not root), then the
# program is built and started.
set -uo pipefail
script=$1
# Its name holds a blank, as a user's folders may: every path the script and
# its stand-ins meet must be quoted.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/dev script test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

# stand-in <name> <body>: a command of the scratch tree's PATH.
stand_in() {
  printf '#!/bin/bash\n%s\n' "$2" >"$scratch/bin/$1"
  chmod +x "$scratch/bin/$1"
}

# run_case <name> <uid> <sudo: none|refuses|allows> <missing package or "">
run_case() {
  case=$1
  local uid=$2 sudo=$3 missing=$4
  rm -rf "$scratch/tree" "$scratch/bin" "$scratch/log"
  mkdir -p "$scratch/tree/tools" "$scratch/tree/build/src/app" "$scratch/bin"
  cp "$script" "$scratch/tree/tools/dev.sh"
  for tool in bash env dirname grep cat; do ln -s "$(command -v "$tool")" "$scratch/bin/$tool"; done
  # Paths go into the stand-ins quoted.
  local log=$scratch/log qlog qroot
  printf -v qlog %q "$log"
  printf -v qroot %q "$scratch/root-bin"
  stand_in id "echo $uid"
  stand_in nproc "echo 2"
  stand_in dpkg-query "[ \"\${@: -1}\" = '$missing' ] && echo -n 'unknown ok not-installed' || echo -n 'install ok installed'"
  stand_in apt-get "echo \"apt-get \$* as \$(id)\" >>$qlog"
  stand_in cmake "echo \"cmake \$*\" >>$qlog"
  stand_in rtuset "echo started >>$qlog"
  mv "$scratch/bin/rtuset" "$scratch/tree/build/src/app/rtuset"
  case $sudo in
    refuses) stand_in sudo 'echo "Sorry, user may not run sudo." >&2; exit 1' ;;
    allows)  # what it runs sees root's ID
      stand_in sudo '[ "$1" = -v ] && exit 0; PATH='"$qroot"':$PATH "$@"'
      mkdir -p "$scratch/root-bin"
      printf '#!/bin/bash\necho 0\n' >"$scratch/root-bin/id"
      chmod +x "$scratch/root-bin/id" ;;
  esac
  touch "$log"
  PATH="$scratch/bin" "$scratch/bin/bash" "$scratch/tree/tools/dev.sh" run >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(cat "$scratch/out" "$scratch/err")
  ran=$(cat "$log")
}

# A missing package and no way to root: stopped before the build, with the
# command to run as root.
for sudo in none refuses; do
  run_case "not root, sudo $sudo" 1000 $sudo fonts-wqy-microhei
  [ "$status" -ne 0 ] || fail "exit status 0"
  [[ $out == *"apt-get update && apt-get install -y --no-install-recommends fonts-wqy-microhei"* ]] ||
    fail "no apt-get line with the package: $out"
  [[ $out == *"as root"* && $out == *"dev.sh run\" again"* ]] || fail "does not say as whom or what next: $out"
  [ -z "$ran" ] || fail "went on: $ran"
done

# A missing package installed as root, directly or through sudo, then the
# build and the start.
for who in "root, no sudo:0:none" "not root, sudo allows:1000:allows"; do
  IFS=: read -r name uid sudo <<<"$who"
  run_case "$name" "$uid" "$sudo" fonts-wqy-microhei
  [ "$status" -eq 0 ] || fail "exit status $status: $out"
  grep -q "^apt-get install .*fonts-wqy-microhei as 0$" <<<"$ran" || fail "not installed as root: $ran"
  grep -q "^cmake --build build .*--target rtuset" <<<"$ran" || fail "not built: $ran"
  [ "$(tail -n 1 <<<"$ran")" = started ] || fail "not started: $ran"
done

# Nothing missing: no root needed, whoever runs it.
run_case "not root, nothing missing, no sudo" 1000 none ""
[ "$status" -eq 0 ] || fail "exit status $status: $out"
! grep -q "^apt-get" <<<"$ran" || fail "installed: $ran"
[ "$(tail -n 1 <<<"$ran")" = started ] || fail "not started: $ran"

exit $((failures > 0))

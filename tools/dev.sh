#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and runs the tool or its tests.
# Run it as yourself: packages are installed through sudo when you are not
# root; where sudo is missing or refuses, it says what to run as root.
#   tools/dev.sh run    build the program alone and start it
#   tools/dev.sh test   build everything and run every test, then the sanitizer build's tests
set -euo pipefail
SELF="$0 ${1:-}"
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl1-mesa-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-wqy-microhei
)

# Stops before anything is built: the packages need root, which this user
# cannot get through sudo (`why`).
needs_root() {  # needs_root <why> <package...>
  local why=$1; shift
  cat >&2 <<MESSAGE
$0: these packages are missing: $*
Installing them needs root, and $why. Run this as root (for example after "su -"):

    apt-get update && apt-get install -y --no-install-recommends $*

then run "$SELF" again as yourself.
MESSAGE
  exit 1
}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || needs_root "sudo is not installed" "${missing[@]}"
    echo "Installing through sudo: ${missing[*]}"
    sudo -v || needs_root "sudo did not allow it" "${missing[@]}"
    sudo=(sudo)
  else
    echo "Installing: ${missing[*]}"
  fi
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

JOBS=$(nproc)

build() {  # build <dir> <target|all> [cmake options...]
  local dir=$1 target=$2; shift 2
  if [ -e "$dir" ] && [ ! -w "$dir" ]; then
    echo "$0: the folder $PWD/$dir is not yours to write (an earlier run as root made it): remove it as root and run \"$SELF\" again." >&2
    exit 1
  fi
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "$target"
}

case "${1:-}" in
  run)
    install_missing
    build build rtuset
    exec ./build/src/app/rtuset
    ;;
  test)
    install_missing
    build build all
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 600)
    # The protocol core again under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-sanitize all -DRTU_SANITIZE=ON -DRTU_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$JOBS" --timeout 1200)
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

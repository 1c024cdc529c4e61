#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds, and runs the tool or its tests.
#   tools/dev.sh run    build the program alone and start it
#   tools/dev.sh test   build everything and run every test, then the sanitizer build's tests
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl1-mesa-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-wqy-microhei
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

JOBS=$(nproc)

build() {  # build <dir> <target|all> [cmake options...]
  local dir=$1 target=$2; shift 2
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

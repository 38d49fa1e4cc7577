#!/usr/bin/env bash
# Installs what the project needs (only what is missing), builds it, then either starts the
# application (`run`), runs every test (`test`), runs every test in a build with address
# and undefined-behaviour sanitizers (`sanitize`), or runs the tests of the code that works
# across threads (the photo album store and the photo library) with the thread sanitizer
# (`tsan`).
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${DZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-multimedia-dev gstreamer1.0-plugins-good
  libicu-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev zlib1g-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-color-emoji fonts-wqy-microhei
  xdg-utils
)
# Tests also run the application on a virtual X server, and check the tree's one format.
if [ "$mode" != run ]; then
  packages+=(xvfb xauth clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "$mode" in
  run)
    configure_and_build "$root/build" -DDZ_BUILD_TESTS=OFF -DDZ_BUILD_BENCH=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "DavevuveZezo needs a graphical display (set DISPLAY or WAYLAND_DISPLAY); none was found." >&2
      exit 1
    fi
    exec "$root/build/app/DavevuveZezo"
    ;;
  test)
    # A C++ file off the tree's format fails the run before anything is built.
    "$root/scripts/check-format.sh"
    # Tests and benchmarks on explicitly: `run` turns them off in the same build folder.
    configure_and_build "$root/build" -DDZ_BUILD_TESTS=ON -DDZ_BUILD_BENCH=ON -DDZ_WERROR="${DZ_WERROR:-OFF}"
    cd "$root/build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    ;;
  sanitize)
    BUILD_TYPE=Debug configure_and_build "$root/build-asan" -DDZ_SANITIZE=ON -DDZ_BUILD_TESTS=ON -DDZ_BUILD_BENCH=OFF -DDZ_WERROR="${DZ_WERROR:-OFF}"
    cd "$root/build-asan"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    ;;
  tsan)
    dir="$root/build-tsan"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDZ_BUILD_BENCH=OFF \
      -DDZ_WERROR="${DZ_WERROR:-OFF}" -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
    cmake --build "$dir" -j "$jobs" --target export_model_test photos_library_test
    cd "$dir"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -R '^(Store|Cases/StoreFirstUse|ExportTexts|FolderLibrary|FolderLibraryFolder|FileSystems/FolderLibraryNaming)\.'
    ;;
  *)
    echo "usage: scripts/setup.sh [run|test|sanitize|tsan]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Walks the road of one request (family form, father's-siblings form, chart with a background
# and photos, export screen, Save with the consent prompt, a broken rule, the photo library's
# file dialog over the chart) through the real application on a real X server (Xvfb), then the
# same road with the keyboard alone (focus on
# menu rows, picker items and alert buttons) and every alert and presented screen, then a large
# family on a laptop's short screen (1280 x 720), and last the export screen's own pictures;
# saves a screenshot of every screen as a PNG in the folder given (default: screenshots/).
# Expects a build in build/ (./scripts/setup.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/screenshots}" && cd "${1:-$root/screenshots}" && pwd)
walk="${BUILD_DIR:-$root/build}/tests/e2e/road_test"
short="${BUILD_DIR:-$root/build}/tests/e2e/short_screen_test"
rm -f "$out"/*.png
# No session bus on a build machine: say so, rather than have D-Bus try to start one.
DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb DZ_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$walk" --gtest_filter='Road.FamilyToSavedPictureThenABrokenRule:Gallery.*:Keys.*:Modals/*' --gtest_brief=1
DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb DZ_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1280x720x24" "$short" --gtest_brief=1
# The export screen once more on its own: both kinds of background, the menu, the share sheet,
# the mail composer, the consent prompt and the saved alert (drawn by the window itself).
DZ_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=offscreen \
  "${BUILD_DIR:-$root/build}/tests/export/export_screen_test" --gtest_filter='ExportScreen.Screenshots' --gtest_brief=1
echo "Screenshots of every screen: $out"
ls "$out"

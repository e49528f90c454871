#!/usr/bin/env bash
# Builds PalimpApp and starts it in a window on this desktop. Checks first that a
# window can open; prints one line per phase, the build's output going to
# build/logs/run-app.log (all of it shown when a phase fails).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

no_desktop() {
    cat >&2 <<'MSG'
PalimpApp needs a desktop to open its window, and this session has none
(neither DISPLAY nor WAYLAND_DISPLAY is set).
  - On a machine without a screen, run it under a virtual one:
        xvfb-run -s '-screen 0 1024x768x24' ./scripts/run-app.sh
  - Or draw it without a screen, into PNG files (after a build):
        build/default/tools/palimp_screenshot /tmp/palimp-shots
MSG
    exit 1
}

case "${PALIMP_DISPLAY:-}" in
    "" | sdl)
        [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] || no_desktop
        ;;
    headless)
        cat >&2 <<'MSG'
PALIMP_DISPLAY=headless keeps the window in memory, where nobody can see or use it.
Unset PALIMP_DISPLAY (or set it to sdl) to open a real window, or draw the program into
PNG files with build/default/tools/palimp_screenshot DIRECTORY.
MSG
        exit 1
        ;;
    *)
        cat >&2 <<MSG
PALIMP_DISPLAY=$PALIMP_DISPLAY is not a display PalimpApp knows. The choices are:
    PALIMP_DISPLAY=sdl        a real window (needs DISPLAY or WAYLAND_DISPLAY)
    PALIMP_DISPLAY=headless   the windows stay in memory (the tests run this way)
    PALIMP_DISPLAY unset      a real window where there is a desktop, otherwise headless
MSG
        exit 2
        ;;
esac

palimp_require_writable_tree
palimp_start_log run-app

phase "dependencies" ./scripts/install-deps.sh
phase "configure" cmake --preset default
phase "build PalimpApp" cmake --build --preset default -j "$palimp_jobs" --target PalimpApp palimp_screenshot

echo "Starting PalimpApp (build log: $(palimp_log_name))"
exec build/default/demo_app/PalimpApp

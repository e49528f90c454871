#!/usr/bin/env bash
# Builds PalimpApp and starts it in a window on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target PalimpApp

app=build/default/demo_app/PalimpApp
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${PALIMP_DISPLAY:-}" != headless ]; then
    cat >&2 <<'MSG'
PalimpApp needs a desktop to open its window, and this session has none
(neither DISPLAY nor WAYLAND_DISPLAY is set).
  - On a machine without a screen, run it under a virtual one:
        xvfb-run -s '-screen 0 1024x768x24' ./scripts/run-app.sh
  - Or run it headless (no window; it waits for input that never comes, so this is
    for scripted use): PALIMP_DISPLAY=headless build/default/demo_app/PalimpApp
MSG
    exit 1
fi
exec "$app"

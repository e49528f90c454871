#!/usr/bin/env bash
# Builds PalimpApp and starts it in a window on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target PalimpApp palimp_screenshot

app=build/default/demo_app/PalimpApp
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
PalimpApp needs a desktop to open its window, and this session has none
(neither DISPLAY nor WAYLAND_DISPLAY is set).
  - On a machine without a screen, run it under a virtual one:
        xvfb-run -s '-screen 0 1024x768x24' ./scripts/run-app.sh
  - Or draw it without a screen, into PNG files:
        build/default/tools/palimp_screenshot /tmp/palimp-shots
MSG
    exit 1
fi
exec "$app"

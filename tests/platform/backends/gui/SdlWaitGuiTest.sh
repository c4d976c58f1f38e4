#!/usr/bin/env bash
# Runs the SDL backend's wait tests on a private Xvfb: they need a real display.
# Usage: SdlWaitGuiTest.sh <test program>
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../../../kit/gui.sh"
start_xvfb 640x480
"$program"

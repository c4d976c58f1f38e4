#!/usr/bin/env bash
# What a shell test of many checks shares, sourced at its top: a temporary folder ($work, removed on
# exit), `failed` for a fault that leaves the rest worth checking (reported at once, the test fails
# at its end), `need` for the tools it cannot run without, and `finish`, its last line.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

failed() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

need() { # tool...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/deps.sh test)" >&2; exit 1; }
    done
}

finish() { # summary printed when every check passed
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "$*"
}

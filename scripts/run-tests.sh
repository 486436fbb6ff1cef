#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test, the
# examples included (they are registered as tests with the label "example").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice, the examples included (they are
# registered as tests with the label "example"): first with AddressSanitizer and
# UndefinedBehaviorSanitizer (preset "test"), then optimised with the release flags and no
# sanitizers (preset "test-release"), the build a host ships.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(scripts/build-jobs.sh)
cores=$(nproc 2>/dev/null || echo 4)
for preset in test test-release; do
  echo "== build and tests: preset $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$cores"
done

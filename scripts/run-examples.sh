#!/usr/bin/env bash
# The main job: installs what is missing, builds the library optimised and runs the examples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(scripts/build-jobs.sh)
cmake --preset release
cmake --build --preset release -j "$jobs"
for example in build/release/examples/zx_example_*; do
  [ -x "$example" ] || continue
  echo "== $(basename "$example")"
  "$example"
done

#!/usr/bin/env bash
# Prints how many compile jobs to run: one per core, but no more than the memory holds. The test
# sources that build CGAL and OpenCASCADE references take close to 3 GB each at the sanitizer
# build's flags, so one job is allowed per 3 GB of available memory.
cores=$(nproc 2>/dev/null || echo 4)
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)
jobs=$cores
if [ -n "$available_kb" ]; then
  by_memory=$(( available_kb / (3 * 1024 * 1024) ))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
echo "$jobs"

#!/usr/bin/env bash
# run-configure.sh <build folder> [cmake arguments...]
# Configures a build folder the way the run command (scripts/run.sh) builds what a user runs:
# RelWithDebInfo, without the test aids (no item map, no dialog button names, no SDK fault hooks).
# Further arguments go to cmake as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: $0 <build folder> [cmake arguments...]" >&2; exit 2; }
build=$1
shift
exec cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_TEST_AIDS=OFF "$@"

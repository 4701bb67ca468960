#!/bin/sh
# The cost of containment: one check of a learner's C source (its compile and every row), contained
# with bubblewrap and uncontained (bubblewrap hidden), each timed a few times on two processors,
# and the ratio of the best times. Not a test: the figures depend on the machine and its load.
#
#   bench/checker/containment.sh [BUILD_DIR] [EXERCISE SOURCE]
#       (default: build power-loop tools/console-exercises/tests/fixtures/power-loop.c)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
exercise=${2:-power-loop}
source=${3:-$here/../../tools/console-exercises/tests/fixtures/power-loop.c}
command=$build/bin/console-exercises
cpus=${CHECKER_BENCH_CPUS:-0,1}
rounds=${CHECKER_BENCH_ROUNDS:-5}

if [ ! -x "$command" ]; then
    echo "containment.sh: no $command: build first (cmake --build $build)" >&2
    exit 2
fi
if ! "$command" check "$exercise" "$source" --contained >/dev/null 2>&1; then
    echo "containment.sh: the check does not run contained here:" >&2
    "$command" check "$exercise" "$source" --contained 2>&1 >/dev/null | tail -1 >&2
    exit 2
fi

# The best wall time of the rounds, in seconds.
best() {
    r=1 times=""
    while [ $r -le "$rounds" ]; do
        start=$(date +%s.%N)
        taskset -c "$cpus" "$@" >/dev/null 2>&1 || true
        end=$(date +%s.%N)
        times="$times $(echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }')"
        r=$((r + 1))
    done
    echo "$times" | awk '{ b = $1; for (i = 2; i <= NF; i++) if ($i < b) b = $i; print b }'
}

contained=$(best "$command" check "$exercise" "$source" --contained)
uncontained=$(best env CONSOLE_EXERCISES_BWRAP=/nonexistent "$command" check "$exercise" "$source")
echo "check $exercise $(basename "$source") on processors $cpus, best of $rounds, $(nproc --all) on the machine"
echo "$contained $uncontained" | awk '{
    printf "contained    %6.3f s\nuncontained  %6.3f s\nratio        %6.2f\n", $1, $2, $1 / $2
}'

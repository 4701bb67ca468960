#!/bin/sh
# The checker's figures: one exercise's rows checked against its model program, a class of
# thirty submissions of one exercise, the same with two hostile submissions among them (a fork
# bomb and an endless printer), and a homework of thirty learners by three exercises with the
# same two, each timed a few times on two processors; and a learner's right C solution of power-loop
# and one of it whose loop never ends. Not a test: it prints the figures beside
# their targets (one exercise within 2 s, thirty within 30 s, the homework within 90 s).
#
#   bench/checker/run.sh [BUILD_DIR] [EXERCISE]     (default: build five-number-sum)
#
# The class is made of copies of the plain-C submissions in the class report's test: most of
# them pass, a few fail a row, as in a real class. The hostile class puts fork-bomb.c and
# endless-printer.c beside them in place of two; the homework hands in power-loop and text-length
# too, from the checker's plain-C fixtures.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
exercise=${2:-five-number-sum}
command=$build/bin/console-exercises
model=$build/bin/$exercise
fixtures=$here/../../tools/console-exercises/tests/class
solutions=$here/../../tools/console-exercises/tests/fixtures
cpus=${CHECKER_BENCH_CPUS:-0,1}
rounds=${CHECKER_BENCH_ROUNDS:-3}

for file in "$command" "$model"; do
    if [ ! -x "$file" ]; then
        echo "run.sh: no $file: build first (cmake --build $build)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/class"
i=1
while [ $i -le 30 ]; do
    name=$(printf 'learner%02d' $i)
    if [ $((i % 6)) -eq 0 ]; then
        cp "$fixtures/bora.c" "$work/class/$name.c"      # a line break too many
    else
        cp "$fixtures/ada/main.c" "$work/class/$name.c"  # passes
    fi
    i=$((i + 1))
done
cp -r "$work/class" "$work/hostile"
cp "$here/fork-bomb.c" "$work/hostile/learner29.c"
cp "$here/endless-printer.c" "$work/hostile/learner30.c"
mkdir "$work/homework"
for file in "$work"/hostile/*.c; do
    name=$(basename "$file" .c)
    mkdir "$work/homework/$name"
    cp "$file" "$work/homework/$name/five-number-sum.c"
    case $name in
    learner29 | learner30)
        cp "$file" "$work/homework/$name/power-loop.c"
        cp "$file" "$work/homework/$name/text-length.c"
        ;;
    *)
        cp "$solutions/power-loop.c" "$work/homework/$name/power-loop.c"
        cp "$solutions/text-length.c" "$work/homework/$name/text-length.c"
        ;;
    esac
done

# Wall time of one command in seconds, with its exit status left out: a class with failing
# learners exits 1 by design.
seconds() {
    start=$(date +%s.%N)
    taskset -c "$cpus" "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}

# The best and the worst of the rounds.
measure() {
    label=$1 target=$2
    shift 2
    times=""
    r=1
    while [ $r -le "$rounds" ]; do
        times="$times $(seconds "$@")"
        r=$((r + 1))
    done
    echo "$times" | awk -v label="$label" -v target="$target" '{
        best = $1; worst = $1
        for (i = 2; i <= NF; i++) { if ($i < best) best = $i; if ($i > worst) worst = $i }
        printf "%-44s best %6.2f s  worst %6.2f s  target %5.1f s  %s\n", label, best, worst, target,
               worst <= target ? "met" : "MISSED"
    }'
}

echo "console-exercises on processors $cpus, $rounds rounds, $(nproc --all) on the machine"
measure "check $exercise (model, all rows)" 2 "$command" check "$exercise" "$model" --strict
# A learner's right solution in plain C, compiled by the check; and one whose loop never ends,
# which costs the time limit that all its rows share (10 s) once, not once a row.
measure "check power-loop (a right C solution)" 2 "$command" check power-loop "$solutions/power-loop.c"
measure "check power-loop (an endless loop)" 12 "$command" check power-loop "$here/endless-loop.c"
measure "check $exercise --class (30 submissions)" 30 "$command" check "$exercise" --class "$work/class"
measure "check $exercise --class (30, 2 of them hostile)" 30 "$command" check "$exercise" --class "$work/hostile"
measure "check --class homework (30 by 3, 2 hostile)" 90 "$command" check --class "$work/homework"

#!/bin/sh
# The steps of a class repository's CI job: checks every learner's submission with
# console-exercises and leaves the report in REPORT_DIR for the job to keep: class.md (also
# printed), class.html, class.csv, junit.xml and each learner's own check.
#
#   EXERCISE      the exercise (empty: a homework, a folder for each learner with several)
#   CLASS_DIR     the folder of submissions (default: submissions)
#   REPORT_DIR    where the report goes (default: report); keep it outside CLASS_DIR
#   FAIL_ON_FAILED  yes: the job fails when a learner did not pass (default: no, the report
#                   says who did not; the job fails only when the check could not run)
set -eu

exercise=${EXERCISE:-}
class=${CLASS_DIR:-submissions}
out=${REPORT_DIR:-report}

mkdir -p "$out"
set -- check
if [ -n "$exercise" ]; then
    set -- "$@" "$exercise"
fi
status=0
console-exercises "$@" --class "$class" --html "$out/class.html" --csv "$out/class.csv" \
    --junit "$out/junit.xml" >"$out/class.md" || status=$?
cat "$out/class.md"
case $status in
0) ;;
1) if [ "${FAIL_ON_FAILED:-no}" = yes ]; then exit 1; fi ;;
*) exit "$status" ;;
esac

# The class repository's CI job, run as its script runs in the job: in a repository holding
# submissions/, with console-exercises on the path. The report is kept, its JUnit file well formed;
# the job passes when learners fail (the report says who), fails with FAIL_ON_FAILED=yes, and
# fails when the check cannot run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${CLASS}/ DESTINATION ${WORK}/submissions)
set(ENV{PATH} "${COMMAND_DIR}:$ENV{PATH}")

function(job expected_status)
    execute_process(COMMAND env ${ARGN} sh ${SCRIPT} WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "the job ended with ${status}, not ${expected_status} (${ARGN}):\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

job(0 EXERCISE=five-number-sum)
if(NOT out MATCHES "\n1 of 6 passed; ")
    message(FATAL_ERROR "no summary in the job's log:\n${out}")
endif()
foreach(file class.md class.html class.csv junit.xml class-ada.txt class-cem.txt)
    if(NOT EXISTS ${WORK}/report/${file})
        message(FATAL_ERROR "the job kept no report/${file}")
    endif()
endforeach()
execute_process(COMMAND xmllint --noout ${WORK}/report/junit.xml RESULT_VARIABLE well_formed)
if(NOT well_formed EQUAL 0)
    message(FATAL_ERROR "report/junit.xml is not well formed")
endif()

job(1 EXERCISE=five-number-sum FAIL_ON_FAILED=yes)
job(2 EXERCISE=no-such-exercise)

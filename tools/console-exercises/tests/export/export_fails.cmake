# export-rows with a page whose transcript breaks the marks: it fails, names the page, and leaves
# the rows file as it was, so that a broken page never passes for stale rows.
#
# cmake -DEXPORT=export-rows -DBIN=dir -DFIXTURES=dir -DWORKDIR=dir -P export_fails.cmake
set(out ${WORKDIR}/stale-rows.json)
file(WRITE ${out} "stale")
execute_process(
    COMMAND ${EXPORT} --programs ${FIXTURES}/programs.tsv --bin ${BIN} --pages ${FIXTURES} --out ${out}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
file(READ ${out} kept)
if(status EQUAL 0)
    message(FATAL_ERROR "export-rows ended with status 0 on a broken transcript")
endif()
if(NOT error MATCHES "transcript 1 of power-loop: an unclosed mark")
    message(FATAL_ERROR "export-rows did not name the broken transcript:\n${error}")
endif()
if(NOT kept STREQUAL "stale")
    message(FATAL_ERROR "export-rows wrote its rows after a fault")
endif()

# export-rows with a page it must refuse (FIXTURES: a folder with programs.tsv and the pages): it
# fails, says why (the regular expression MESSAGE), and leaves the rows file as it was, so that a
# broken page never passes for stale rows.
#
# cmake -DEXPORT=export-rows -DBIN=dir -DFIXTURES=dir -DMESSAGE=regex -DWORKDIR=dir -P export_fails.cmake
file(MAKE_DIRECTORY ${WORKDIR})
set(out ${WORKDIR}/stale-rows.json)
file(WRITE ${out} "stale")
execute_process(
    COMMAND ${EXPORT} --programs ${FIXTURES}/programs.tsv --bin ${BIN} --pages ${FIXTURES} --out ${out}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
file(READ ${out} kept)
if(status EQUAL 0)
    message(FATAL_ERROR "export-rows ended with status 0 on ${FIXTURES}")
endif()
if(NOT error MATCHES "${MESSAGE}")
    message(FATAL_ERROR "export-rows did not say \"${MESSAGE}\":\n${error}")
endif()
if(NOT kept STREQUAL "stale")
    message(FATAL_ERROR "export-rows wrote its rows after a fault")
endif()

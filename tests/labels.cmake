# CTest labels for the tests that gtest_discover_tests finds in `target`: the kind of check
# (`kind`) and each program the test is about, so that `ctest -L quiz-grader` runs one program's
# checks and `ctest -L dialogue` one kind.
#
# A test is about a program when its suite or its instantiation is the program's name in
# CamelCase (QuizGrader, QuizGrader/...), or when its parameter's name is or starts with the
# program's name in snake case (.../quiz_grader, .../quiz_grader_complete_run). The tests are
# discovered when ctest runs, so the labels are set then, by a script that runs after discovery.
function(label_program_tests target kind)
    get_property(programs GLOBAL PROPERTY console_programs)
    set(matches "")
    foreach(program IN LISTS programs)
        string(REPLACE "-" "_" snake "${program}")
        string(REPLACE "-" ";" words "${program}")
        set(camel "")
        foreach(word IN LISTS words)
            string(SUBSTRING "${word}" 0 1 first)
            string(SUBSTRING "${word}" 1 -1 rest)
            string(TOUPPER "${first}" first)
            string(APPEND camel "${first}${rest}")
        endforeach()
        string(APPEND matches
            "    list(FIND parts ${camel} at)\n"
            "    if(at GREATER -1 OR parameter MATCHES \"^${snake}(_|\$)\")\n"
            "        list(APPEND labels ${program})\n"
            "    endif()\n")
    endforeach()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${script}
        "foreach(test IN LISTS ${target}_TESTS)\n"
        "    set(labels ${kind})\n"
        # The name without the printed parameter that gtest_discover_tests may append to it.
        "    string(REGEX REPLACE \" +#.*\" \"\" name \"\${test}\")\n"
        "    string(REGEX REPLACE \"[./]\" \";\" parts \"\${name}\")\n"
        "    set(parameter \"\")\n"
        "    if(name MATCHES \"\\\\.[^/]*/(.*)\$\")\n"
        "        set(parameter \"\${CMAKE_MATCH_1}\")\n"
        "    endif()\n"
        "${matches}"
        "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"\${labels}\")\n"
        "endforeach()\n")
    # Included after the discovered tests' own file, which gtest_discover_tests added before.
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

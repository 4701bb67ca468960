# Runs the Windows command under wine with the words in `args` (separated by `|`), its output into
# the files `output`.out and .err, and checks its
# exit status (`status`), that its output matches each regular expression of `expect` (separated
# by `|`), that it took
# less than `seconds`, and that no program named `gone` is left running afterwards.
string(REPLACE "|" ";" words "${args}")
string(TIMESTAMP start "%s")
execute_process(
    COMMAND env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX=${prefix} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
            ${wine} ${command} ${words}
    INPUT_FILE /dev/null
    # Into files, not pipes: wine's server, when the command starts it, would hold a pipe open
    # until it ends, long after the command.
    OUTPUT_FILE ${output}.out
    ERROR_FILE ${output}.err
    RESULT_VARIABLE got
    TIMEOUT 240)
file(READ ${output}.out out)
file(READ ${output}.err err)
string(TIMESTAMP end "%s")
math(EXPR took "${end} - ${start}")
message("${out}${err}")
if(NOT got STREQUAL status)
    message(FATAL_ERROR "exit status ${got}, expected ${status}")
endif()
string(REPLACE "|" ";" expected "${expect}")
foreach(text IN LISTS expected)
    if(NOT out MATCHES "${text}")
        message(FATAL_ERROR "the output does not match: ${text}")
    endif()
endforeach()
if(took GREATER_EQUAL seconds)
    message(FATAL_ERROR "took ${took} s, the bound is ${seconds} s")
endif()
if(gone)
    # wine's processes show the program's path; this script's own command line names it too, and a
    # killed one not yet reaped ("<defunct>") is no longer running.
    execute_process(COMMAND ps -eo args OUTPUT_VARIABLE running)
    string(REPLACE "\n" ";" lines "${running}")
    foreach(line IN LISTS lines)
        string(FIND "${line}" "${gone}" left)
        string(FIND "${line}" "wine_check.cmake" self)
        string(FIND "${line}" "<defunct>" ended)
        if(NOT left EQUAL -1 AND self EQUAL -1 AND ended EQUAL -1)
            message(FATAL_ERROR "${gone} is still running: ${line}")
        endif()
    endforeach()
endif()

# Assembles the exercises' data file from the rows (rows.json), the list of programs and their
# pages, running nothing: the same source gives the same file, which holds no path.
#
# cmake -DROWS=rows.json -DPROGRAMS=programs.tsv -DPAGES=docs/programs -DVERSION=1.0.0
#       -DOUT=console-exercises.json -P assemble.cmake

# `text` as a JSON string, in quotes.
function(json_string text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(READ "${ROWS}" rows_doc)
string(JSON rows ERROR_VARIABLE error GET "${rows_doc}" rows)
if(error)
    message(FATAL_ERROR "${ROWS}: ${error}")
endif()

# One line a program; its semicolons kept apart from those that make the lines a list.
file(READ "${PROGRAMS}" list)
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" list "${list}")
string(REPLACE "\n" ";" lines "${list}")
set(programs "")
foreach(line IN LISTS lines)
    if(line STREQUAL "")
        continue()
    endif()
    string(REPLACE "${semicolon}" ";" line "${line}")
    if(NOT line MATCHES "^([^\t]+)\t([^\t]+)\t(.*)$")
        message(FATAL_ERROR "${PROGRAMS}: not name, group and description: ${line}")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(group "${CMAKE_MATCH_2}")
    set(description "${CMAKE_MATCH_3}")
    if(NOT EXISTS "${PAGES}/${name}.md")
        message(FATAL_ERROR "${name} has no page in ${PAGES}")
    endif()
    file(READ "${PAGES}/${name}.md" page)
    json_string("${name}" name)
    json_string("${group}" group)
    json_string("${description}" description)
    json_string("${page}" page)
    if(NOT programs STREQUAL "")
        string(APPEND programs ",\n")
    endif()
    string(APPEND programs "  {\"name\": ${name}, \"group\": ${group}, \"description\": ${description}, \"page\": ${page}}")
endforeach()

json_string("${VERSION}" version)
set(doc "{\n \"version\": ${version},\n \"programs\": [\n${programs}\n ],\n \"rows\": ${rows}\n}\n")
# A page with a byte that JSON does not take in a string fails here, not in the command.
string(JSON type ERROR_VARIABLE error TYPE "${doc}")
if(error)
    message(FATAL_ERROR "the data file would not be JSON: ${error}")
endif()
file(WRITE "${OUT}" "${doc}")

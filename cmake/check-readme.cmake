# Checks that README.md holds the build's table of programs (cmake/programs.cmake) as it stands:
#   cmake -DREADME=<README.md> -DTABLE=<build>/programs-table.md -P check-readme.cmake
file(READ ${README} readme)
file(READ ${TABLE} table)
string(FIND "${readme}" "${table}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "README.md's table of programs is not the build's list in cmake/programs.cmake; "
                        "the table it should hold is ${TABLE}")
endif()

# The installed data file holds no path of the machine that built it: neither the source's nor the
# build's folder appears in it.
#
# cmake -DDATA=console-exercises.json -DSOURCE=dir -DBUILD=dir -P portable.cmake
file(READ "${DATA}" data)
foreach(path IN ITEMS "${SOURCE}" "${BUILD}")
    string(FIND "${data}" "${path}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${DATA} holds the path ${path}")
    endif()
endforeach()

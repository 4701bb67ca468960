# Every message the command's sources mark for translation has its Turkish in po/tr.po:
#   cmake -DXGETTEXT=... -DMSGCMP=... -DSOURCES=dir -DPOT=file -P translated.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB sources RELATIVE ${SOURCES} ${SOURCES}/*.cpp)
execute_process(COMMAND ${XGETTEXT} --keyword=translated --from-code=UTF-8 --language=C++ -o ${POT} ${sources}
    WORKING_DIRECTORY ${SOURCES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "xgettext failed")
endif()
execute_process(COMMAND ${MSGCMP} ${SOURCES}/po/tr.po ${POT} RESULT_VARIABLE status ERROR_VARIABLE missing)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "po/tr.po lacks messages of the sources:\n${missing}")
endif()

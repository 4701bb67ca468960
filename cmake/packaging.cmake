# The packages that learners install: a .deb and a .tar.gz on Linux, a .zip on Windows, made by
# CPack from the install rules (`cmake --workflow --preset package` or `windows-package`). The
# programs in them are stripped.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The console exercises developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Thirty short console programs for a class in elementary programming: a quiz"
    "grader, student records, array reports, text and letter counters, a"
    "calculator, powers and roots. Each asks for its input on the console (most"
    "prompts in English, some texts in Turkish), reads numbers, words and lines,"
    "and writes its results; each is run by its own name, for example quiz-grader."
    "console-exercises shows each exercise's page and checks a learner's own"
    "program, or a teacher's whole class, against it. The console library is"
    "included for one's own programs. The README and a page for each program are"
    "in the documentation folder.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB TGZ)
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()

# Debian: the dependencies are worked out from the programs by dpkg-shlibdeps (dpkg-dev).
set(CONSOLE_PACKAGE_MAINTAINER "The console exercises developers <console-exercises@example.org>"
    CACHE STRING "The Debian package's maintainer, as `name <address>`")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CONSOLE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# console-exercises check compiles a learner's source, contains it with bubblewrap, and fixes the
# clock of a program that draws numbers with libfaketime (faketime: to run such a row by hand).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bubblewrap, libfaketime, faketime, gcc | c-compiler")

if(NOT WIN32)
    # Debian looks for the licence as copyright, and for a changelog, in the package's
    # documentation folder.
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
    set(changelog ${PROJECT_BINARY_DIR}/changelog)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${changelog} @ONLY)
    # Without a time stamp inside, so that the same source gives the same package.
    find_program(GZIP_PROGRAM gzip)
    if(GZIP_PROGRAM)
        execute_process(COMMAND ${GZIP_PROGRAM} -9nc ${changelog} OUTPUT_FILE ${changelog}.gz
                        COMMAND_ERROR_IS_FATAL ANY)
    else()
        file(ARCHIVE_CREATE OUTPUT ${changelog}.gz PATHS ${changelog} FORMAT raw COMPRESSION GZip
             COMPRESSION_LEVEL 9)
    endif()
    install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)

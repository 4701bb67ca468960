# The tests, built for Linux, run against the Windows build of the programs under wine: the harness
# starts each program as `env WINEPREFIX=... wine <dir>/<program>.exe`. The Windows build is
# configured here if it is not yet, and built before the tests; wine's prefix, a private one in this
# build folder, is set up once before them, since wine's first start takes a while.
find_program(ENV_PROGRAM env REQUIRED)
find_program(WINE_PROGRAM wine REQUIRED)
find_program(WINESERVER_PROGRAM wineserver REQUIRED)
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)

set(windows_build ${CONSOLE_WINDOWS_BUILD})
set(program_dir ${windows_build}/bin)
set(probe_dir ${windows_build}/tests)
set(program_suffix .exe)

# No display, so that wine opens no window; quiet; no offer to install .NET or a browser engine.
set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_environment WINEPREFIX=${wine_prefix} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
set(launcher ${ENV_PROGRAM} -u DISPLAY -u WAYLAND_DISPLAY ${wine_environment} ${WINE_PROGRAM})
# wine's server, started before the first program to stay until 10 s after the last, so that it
# is not shutting down just as the next program starts.
set(launcher_setup ${ENV_PROGRAM} ${wine_environment} ${WINESERVER_PROGRAM} --persistent=10)

if(NOT EXISTS ${windows_build}/CMakeCache.txt)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${windows_build} -G ${CMAKE_GENERATOR}
                --toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
                -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
        RESULT_VARIABLE configure_failed)
    if(configure_failed)
        message(FATAL_ERROR "Could not configure the Windows build in ${windows_build}")
    endif()
endif()
add_custom_target(windows-programs ALL
    COMMAND ${CMAKE_COMMAND} --build ${windows_build}
    COMMENT "Building the Windows programs in ${windows_build}"
    USES_TERMINAL)

add_custom_command(OUTPUT ${wine_prefix}/ready
    COMMAND ${launcher} wineboot --init
    # wine's server writes the prefix out as it ends, a few seconds after its last program.
    COMMAND ${ENV_PROGRAM} ${wine_environment} ${WINESERVER_PROGRAM} --wait
    COMMAND ${CMAKE_COMMAND} -E touch ${wine_prefix}/ready
    COMMENT "Setting up wine's prefix for the tests")
add_custom_target(wine-prefix ALL DEPENDS ${wine_prefix}/ready)

# A program must run on a Windows machine as it is, with no MinGW runtime DLL beside it.
add_test(NAME Windows.ProgramsNeedOnlySystemLibraries
    COMMAND ${CMAKE_COMMAND} -Dobjdump=${MINGW_OBJDUMP} "-Ddirs=${program_dir};${probe_dir}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/windows_imports.cmake)

# wine now and then fails to start a program, so the wine preset runs a failed test again (up to
# three times). After the run ctest names each test that passed only so, and the flake is seen.
file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
     "set(CTEST_CUSTOM_POST_TEST \"\\\"${CMAKE_COMMAND}\\\" \\\"-DLOG=${CMAKE_BINARY_DIR}/Testing/Temporary/LastTest.log.tmp\\\" -P \\\"${CMAKE_CURRENT_SOURCE_DIR}/retries.cmake\\\"\")\n")

# The build settings of this project's targets, in one place: console_settings(<target>) gives a
# target the language standard, the warnings and the code-size flags; every program, the library,
# the tests, the tools and the benchmark get theirs from here.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
# A program loads the C++ runtime only if it uses something of it. GNU ld and lld know the option;
# other linkers (Apple's) may not, and then go without it.
check_linker_flag(CXX "LINKER:--as-needed" CONSOLE_LINKER_AS_NEEDED)
# A program carries only the functions of the console library that it calls: the pages of code it
# maps are a good part of what it costs the machine in memory.
check_linker_flag(CXX "LINKER:--gc-sections" CONSOLE_LINKER_GC_SECTIONS)

function(console_settings target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        return()
    endif()
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic
        # Nothing reads errno after a math function; with errno set, sqrt alone would load libm,
        # which costs a program a fifth of its start-up time and memory.
        -fno-math-errno
        -ffunction-sections -fdata-sections)
    if(NOT type STREQUAL "EXECUTABLE")
        return()
    endif()
    if(CONSOLE_LINKER_AS_NEEDED AND NOT EMSCRIPTEN)
        target_link_options(${target} PRIVATE LINKER:--as-needed)
    endif()
    if(CONSOLE_LINKER_GC_SECTIONS)
        target_link_options(${target} PRIVATE LINKER:--gc-sections)
    endif()
    # A Windows program carries its C and C++ runtime inside, so it runs without MinGW's DLLs.
    if(MINGW)
        target_link_options(${target} PRIVATE -static)
    endif()
endfunction()

# The same for every target that the folder `dir` declares: the tests, the benchmark and the tools.
function(console_settings_in_directory dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        console_settings(${target})
    endforeach()
endfunction()

# The programs' own settings on top of those: their int arithmetic wraps around at the 32-bit
# limits (2147483647 + 1 is -2147483648), as the exercises expect of it, so that a program writes
# `b * b - 4 * a * c` as its exercise does and an overflow has a defined result. Only the programs
# need this; the library and the tests keep the language's rules. GCC, Clang, MinGW and Emscripten
# take the option; a compiler that does not know it would build programs whose overflow is
# undefined, so it stops the configuration.
check_cxx_compiler_flag(-fwrapv CONSOLE_COMPILER_WRAPV)
if(NOT CONSOLE_COMPILER_WRAPV)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER} does not take -fwrapv, which the "
                        "programs need for their int arithmetic to wrap around at the 32-bit limits")
endif()

function(console_program_settings target)
    console_settings(${target})
    target_compile_options(${target} PRIVATE -fwrapv)
endfunction()

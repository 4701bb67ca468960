# Toolchain of the web build: Emscripten's own toolchain file, from the Emscripten installed. Its
# root is the environment's EMSCRIPTEN where that is set, else that of the emsdk at EMSDK, else what
# `em-config EMSCRIPTEN_ROOT` says, and at last where Debian's package emscripten puts it.
if(DEFINED ENV{EMSCRIPTEN})
    set(emscripten_root "$ENV{EMSCRIPTEN}")
elseif(DEFINED ENV{EMSDK})
    set(emscripten_root "$ENV{EMSDK}/upstream/emscripten")
else()
    find_program(EM_CONFIG em-config)
    if(EM_CONFIG)
        execute_process(COMMAND "${EM_CONFIG}" EMSCRIPTEN_ROOT
            OUTPUT_VARIABLE emscripten_root OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "`${EM_CONFIG} EMSCRIPTEN_ROOT` failed: set EMSCRIPTEN to Emscripten's root")
        endif()
    else()
        set(emscripten_root /usr/share/emscripten)
    endif()
endif()
set(emscripten_toolchain "${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${emscripten_toolchain}")
    message(FATAL_ERROR "No Emscripten toolchain file at ${emscripten_toolchain}: install Emscripten "
                        "(Debian: apt-get install emscripten) or set EMSCRIPTEN to its root")
endif()
# The checks that CMake compiles in a project of their own read this file again: they find the
# same Emscripten through the environment.
set(ENV{EMSCRIPTEN} "${emscripten_root}")
include("${emscripten_toolchain}")

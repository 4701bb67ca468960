# The package build's compiler and linker flags, as Debian builds its own packages: read from
# dpkg-buildflags (dpkg-dev) with every hardening feature on, so that the programs are built with
# _FORTIFY_SOURCE, the stack protector, a read-only relocation table bound at start-up and as
# position-independent executables. Given to the `package` preset as its toolchain file; the
# compiler is the system's own.
find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${DPKG_BUILDFLAGS_PROGRAM} --get ${flags}
                    OUTPUT_VARIABLE debian_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Without -g: no debug package is made and the programs are stripped, while the static library
# would carry the debug information to every learner.
separate_arguments(debian_CXXFLAGS UNIX_COMMAND "${debian_CXXFLAGS}")
list(REMOVE_ITEM debian_CXXFLAGS -g)
list(JOIN debian_CXXFLAGS " " debian_CXXFLAGS)
set(CMAKE_CXX_FLAGS_INIT "${debian_CPPFLAGS} ${debian_CXXFLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${debian_LDFLAGS}")

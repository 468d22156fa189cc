# The flags Debian builds its own packages with, all hardening on: stack
# protector, fortified functions, read-only relocations with immediate binding,
# and whatever else the dpkg of the building machine adds. They come from
# dpkg-buildflags itself, run in the source folder so that its file-prefix map
# makes the paths in the program relative. They go before the build type's
# flags, whose optimisation level wins, and before each target's warnings.
#
# Included by CMakeLists.txt for the Linux release build only.

find_program(KOLVEX_DPKG_BUILDFLAGS dpkg-buildflags)
if(KOLVEX_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KOLVEX_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE KOLVEX_DEBIAN_${kind}
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    string(PREPEND CMAKE_C_FLAGS "${KOLVEX_DEBIAN_CPPFLAGS} ${KOLVEX_DEBIAN_CFLAGS} ")
    string(PREPEND CMAKE_CXX_FLAGS "${KOLVEX_DEBIAN_CPPFLAGS} ${KOLVEX_DEBIAN_CXXFLAGS} ")
    string(PREPEND CMAKE_EXE_LINKER_FLAGS "${KOLVEX_DEBIAN_LDFLAGS} ")
else()
    message(STATUS "No dpkg-buildflags here: the release build goes without Debian's hardening")
endif()

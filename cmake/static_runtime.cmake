# The libraries the program links and how: vardex_terminfo stands for libtinfo (the terminal
# database and its strings), and VardexLinkRuntime(TARGET) links the C++ runtime into one
# executable. libc always stays shared.
#
# Which build links what, and why:
# - the source build (the defaults): libstdc++, libgcc and tinfo's archive go into the program
#   when they are installed. The dynamic loader then has only libc to load and relocate, the
#   fastest start there is, and the program keeps no resident pages of other shared libraries.
# - the Debian package (-DVARDEX_STATIC_TINFO=OFF, as .ci/run builds it): libtinfo.so.6 shared,
#   so that Debian's fixes to libtinfo6 reach the program and dpkg-shlibdeps names it in
#   Depends; the C++ runtime stays in the program, as the measure favours. Side by side with
#   less (bench/side_by_side.sh, 64 KB text, 9 rounds, medians as ratios to less, 2027-01-03):
#   the source build 0.91x on the first screen and 0.96x in memory, the package 0.98x and 1.02x;
#   in a second run the package 1.03x and 1.02x, and with everything shared 1.34x and 1.65x.
# - -DVARDEX_STATIC_RUNTIME=OFF: everything shared, for packagers who want that; so it is too
#   under the sanitizers and the fuzzers, whose runtimes want the C++ runtime shared.

option(VARDEX_STATIC_RUNTIME
  "Link libstdc++ and libgcc into the program when their archives are installed"
  ON)
option(VARDEX_STATIC_TINFO
  "With the static C++ runtime, link tinfo's archive into the program too (off: libtinfo.so)"
  ON)

find_package(PkgConfig REQUIRED)
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)

set(vardex_static_runtime ${VARDEX_STATIC_RUNTIME})
if(vardex_static_runtime AND (VARDEX_SANITIZE OR VARDEX_FUZZ))
  message(STATUS "Shared libraries under the sanitizers, whatever VARDEX_STATIC_RUNTIME says")
  set(vardex_static_runtime OFF)
endif()

# libgcc_eh.a is the part of libgcc that -static-libgcc adds for exceptions.
if(vardex_static_runtime)
  foreach(archive libstdc++.a libgcc_eh.a)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${archive}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed OR NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(STATUS "No ${archive}: the C++ runtime and tinfo are linked as shared libraries")
      set(vardex_static_runtime OFF)
      break()
    endif()
  endforeach()
endif()
set(vardex_static_tinfo OFF)
if(vardex_static_runtime AND VARDEX_STATIC_TINFO)
  set(vardex_static_tinfo ON)
endif()

# The archives of tinfo and of any library it needs, as pkg-config names them for a static link;
# a library of the C library itself (dl) stays shared.
set(vardex_terminfo_archives "")
set(vardex_terminfo_shared ${CMAKE_DL_LIBS})
if(vardex_static_tinfo)
  pkg_get_variable(vardex_terminfo_libdir tinfo libdir)
  foreach(name IN LISTS TINFO_STATIC_LIBRARIES)
    if(name STREQUAL "${CMAKE_DL_LIBS}")
      continue()
    endif()
    find_library(VARDEX_ARCHIVE_${name} NAMES lib${name}.a
      HINTS ${vardex_terminfo_libdir} ${TINFO_STATIC_LIBRARY_DIRS} NO_CACHE)
    if(NOT VARDEX_ARCHIVE_${name})
      message(STATUS "No lib${name}.a: tinfo is linked as a shared library")
      set(vardex_static_tinfo OFF)
      break()
    endif()
    list(APPEND vardex_terminfo_archives ${VARDEX_ARCHIVE_${name}})
  endforeach()
endif()

add_library(vardex_terminfo INTERFACE)
if(vardex_static_runtime)
  message(STATUS "libstdc++ and libgcc are linked into the program")
endif()
if(vardex_static_tinfo)
  message(STATUS "tinfo is linked into the program")
  target_include_directories(vardex_terminfo INTERFACE ${TINFO_STATIC_INCLUDE_DIRS})
  target_compile_options(vardex_terminfo INTERFACE ${TINFO_STATIC_CFLAGS_OTHER})
  target_link_libraries(vardex_terminfo INTERFACE ${vardex_terminfo_archives}
    ${vardex_terminfo_shared})
else()
  target_link_libraries(vardex_terminfo INTERFACE PkgConfig::TINFO)
endif()

function(VardexLinkRuntime target)
  if(vardex_static_runtime)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

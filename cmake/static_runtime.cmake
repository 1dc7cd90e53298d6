# The libraries the program links and how: vardex_terminfo stands for libtinfo (the terminal
# database and its strings), and VardexLinkRuntime(TARGET) links the C++ runtime into one
# executable. With VARDEX_STATIC_RUNTIME, libstdc++, libgcc and the tinfo archive go into the
# program when they are installed (libc stays shared), which spares the dynamic loader most of
# its work at start and the program the resident pages of three shared libraries; packagers who
# want shared libraries turn it off.

option(VARDEX_STATIC_RUNTIME
  "Link libstdc++, libgcc and tinfo into the program when their archives are installed"
  ON)

find_package(PkgConfig REQUIRED)
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)

# The sanitizers' runtimes replace parts of the C++ runtime and want it shared.
set(vardex_static_runtime ${VARDEX_STATIC_RUNTIME})
if(vardex_static_runtime AND (VARDEX_SANITIZE OR VARDEX_FUZZ))
  message(STATUS "Shared libraries under the sanitizers, whatever VARDEX_STATIC_RUNTIME says")
  set(vardex_static_runtime OFF)
endif()

# The archives of tinfo and of any library it needs, as pkg-config names them for a static link;
# a library of the C library itself (dl) stays shared.
set(vardex_terminfo_archives "")
set(vardex_terminfo_shared ${CMAKE_DL_LIBS})
if(vardex_static_runtime)
  pkg_get_variable(vardex_terminfo_libdir tinfo libdir)
  foreach(name IN LISTS TINFO_STATIC_LIBRARIES)
    if(name STREQUAL "${CMAKE_DL_LIBS}")
      continue()
    endif()
    find_library(VARDEX_ARCHIVE_${name} NAMES lib${name}.a
      HINTS ${vardex_terminfo_libdir} ${TINFO_STATIC_LIBRARY_DIRS} NO_CACHE)
    if(NOT VARDEX_ARCHIVE_${name})
      message(STATUS "No lib${name}.a: tinfo is linked as a shared library")
      set(vardex_static_runtime OFF)
      break()
    endif()
    list(APPEND vardex_terminfo_archives ${VARDEX_ARCHIVE_${name}})
  endforeach()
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

add_library(vardex_terminfo INTERFACE)
if(vardex_static_runtime)
  message(STATUS "libstdc++, libgcc and tinfo are linked into the program")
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

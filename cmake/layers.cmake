# One library per folder of src/, each linked only to the folders beneath it in the map
# (docs/ARCHITECTURE.md). An include that runs up or sideways stops the build at the folder's
# include check (cmake/check_layer.cmake), and a call that runs up fails the folder's link check: every object of the folder's library
# linked with only the libraries beneath it (a program's own link would find the callee in an
# object it pulled in for something else).
#
#   VardexLayer(FOLDER [BELOW FOLDER...])
#
# makes vardex_<folder> (a '/' becomes '_') of the folder's own .cpp files, linked to the
# libraries of the folders it names. A folder may include only its own headers and theirs.
set(VARDEX_LAYERS "")

function(VardexLayer folder)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "BELOW")
  string(REPLACE "/" "_" name "${folder}")
  set(target vardex_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFOLDER=${folder}" "-DBELOW=${layer_BELOW}"
            "-DFILES=${sources};${headers}" "-DSTAMP=${stamp}"
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    COMMENT "Checking the includes of src/${folder}/" VERBATIM)
  add_library(${target} STATIC ${sources} ${stamp})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Every function and object in a section of its own, so that the program's link leaves out
  # what it never reaches: a smaller program to map and page in.
  target_compile_options(${target} PRIVATE ${VARDEX_WARNINGS} -ffunction-sections -fdata-sections)
  foreach(below IN LISTS layer_BELOW)
    string(REPLACE "/" "_" below "${below}")
    target_link_libraries(${target} PUBLIC vardex_${below})
  endforeach()
  if(NOT VARDEX_FUZZ)
    add_executable(${target}_links ${PROJECT_SOURCE_DIR}/cmake/layer_links.cpp)
    target_link_libraries(${target}_links PRIVATE -Wl,--whole-archive ${target} -Wl,--no-whole-archive)
  endif()
  set(VARDEX_LAYERS ${VARDEX_LAYERS} ${target} PARENT_SCOPE)
endfunction()

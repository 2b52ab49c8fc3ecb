# Build helpers shared by every folder.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# GCC 12's range analysis warns about the standard library's own copies once a literal is joined to a string
# and inlined at -O2 (a false positive, fixed in later releases).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict -Wno-array-bounds)
endif()
if(ZV_WERROR)
  add_compile_options(-Werror)
endif()

option(ZV_PCH "Precompile the headers that nearly every unit includes" ON)

# Without precompiled headers ccache keeps compiled objects across build folders and clones: paths below the
# source folder count relative to it, so a fresh clone reuses what another one compiled. A unit compiled with a
# precompiled header cannot be cached, so with them ccache is left out.
find_program(ZV_CCACHE ccache)
if(ZV_CCACHE AND NOT ZV_PCH AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${ZV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# lld links the large sanitizer programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZV_HAVE_LLD)
if(ZV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(ZV_TSAN AND (ZV_SANITIZE OR ZV_FUZZ))
  message(FATAL_ERROR "ZV_TSAN excludes ZV_SANITIZE and ZV_FUZZ")
endif()

if(ZV_SANITIZE OR ZV_FUZZ)
  # Every sanitizer report ends the program, so it fails.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(ZV_FUZZ)
  # Every unit gets libFuzzer's coverage; only the fuzz targets link its driver, so the unit tests of the same
  # build link the same objects.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(ZV_TSAN)
  add_compile_options(-fsanitize=thread -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The headers nearly every unit includes, parsed once per library instead of once per unit.
set(ZV_PCH_HEADERS <algorithm> <functional> <map> <memory> <optional> <string> <unordered_map> <variant> <vector>
    platform/rtl/Exceptions.h platform/rtl/Format.h platform/rtl/TObject.h)

# zv_library(<name> [DEPS <our libraries>...] [SYSTEM_LIBS <other libraries>...])
# An object library made of every .cpp file in the calling folder. Programs link it with zv_link, which
# takes every object: classes register themselves by name at start-up (for the form descriptions), and a
# static archive would let the linker drop a registration that nothing references.
function(zv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} OBJECT ${sources})
    set(scope PUBLIC)
    zv_precompile(${name})
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  set_property(GLOBAL PROPERTY ZV_DEPS_${name} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZV_LIBRARIES ${name})
endfunction()

# zv_precompile(<target>)
# Precompiles the common headers for <target>'s units (when ZV_PCH is on).
function(zv_precompile target)
  if(ZV_PCH)
    set(headers "")
    foreach(header ${ZV_PCH_HEADERS})
      if(header MATCHES "^<")
        list(APPEND headers ${header})
      else()
        list(APPEND headers ${PROJECT_SOURCE_DIR}/${header})
      endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# zv_link(<target> <our libraries>...)
# Links the objects of the libraries and of every library they stand on, each once.
function(zv_link target)
  set(closure "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue lib)
    if(NOT lib IN_LIST closure)
      list(APPEND closure ${lib})
      get_property(deps GLOBAL PROPERTY ZV_DEPS_${lib})
      list(APPEND queue ${deps})
    endif()
  endwhile()
  target_link_libraries(${target} PRIVATE ${closure})
  set_property(GLOBAL APPEND PROPERTY ZV_PROGRAMS ${target})
  set_property(GLOBAL PROPERTY ZV_LINKS_${target} ${ARGN})
endfunction()

# Writes zv_layers.txt in the build folder for scripts/check-layers, once every folder is configured: a line
# "library<TAB>name<TAB>folder<TAB>deps" for each library and "program<TAB>name<TAB>libraries<TAB>sources"
# for each program linked with zv_link (folders and sources relative to the source folder, lists
# space-separated).
function(zv_write_layers)
  set(lines "")
  get_property(libraries GLOBAL PROPERTY ZV_LIBRARIES)
  foreach(lib ${libraries})
    get_target_property(dir ${lib} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    get_property(deps GLOBAL PROPERTY ZV_DEPS_${lib})
    list(JOIN deps " " deps)
    string(APPEND lines "library\t${lib}\t${dir}\t${deps}\n")
  endforeach()
  get_property(programs GLOBAL PROPERTY ZV_PROGRAMS)
  foreach(program ${programs})
    get_target_property(dir ${program} SOURCE_DIR)
    get_target_property(sources ${program} SOURCES)
    set(own "")
    foreach(source ${sources})
      get_filename_component(source "${source}" ABSOLUTE BASE_DIR ${dir})
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" in_tree)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" generated)
      if(in_tree AND NOT generated)
        file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND own ${source})
      endif()
    endforeach()
    get_property(links GLOBAL PROPERTY ZV_LINKS_${program})
    list(JOIN links " " links)
    list(JOIN own " " own)
    string(APPEND lines "program\t${program}\t${links}\t${own}\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/zv_layers.txt "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zv_write_layers)

# zv_resources(<target> <name>=<file>...)
# Compiles files into <target>; the program reads them back by name (TResourceStream).
function(zv_resources target)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(pairs "")
  set(depends "")
  foreach(entry ${ARGN})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 resname)
    list(GET parts 1 resfile)
    get_filename_component(resfile "${resfile}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND pairs "${resname}=${resfile}")
    list(APPEND depends "${resfile}")
  endforeach()
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${generated} "-DPAIRS=${pairs}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${depends} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
endfunction()

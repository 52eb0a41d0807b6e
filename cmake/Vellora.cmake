# Shared compile settings. Generators in tools/ do not use these: they are always built optimised and
# without sanitizers, also in the test build.
add_library(vellora_options INTERFACE)
target_compile_options(vellora_options INTERFACE -Wall -Wextra)
target_compile_definitions(vellora_options INTERFACE
  VELLORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VELLORA_BUILD_DIR="${CMAKE_BINARY_DIR}")
# Builds with tests carry the crash points a test's child process can be ended at (utils/CrashPoint.h).
if(VELLORA_TESTS)
  target_compile_definitions(vellora_options INTERFACE VELLORA_CRASH_POINTS)
endif()
if(VELLORA_SANITIZE)
  target_compile_options(vellora_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(vellora_options INTERFACE -fsanitize=address,undefined)
endif()
if(VELLORA_TSAN)
  target_compile_options(vellora_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vellora_options INTERFACE -fsanitize=thread)
endif()

# vellora_layer(<name> <folder>... [DEPS <targets>...]): a static library of every .cpp under the folders.
function(vellora_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp ${PROJECT_SOURCE_DIR}/src/${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  foreach(x IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${x}")
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC vellora_options ${L_DEPS})
endfunction()

# vellora_package(<name> DIR <folder> SOURCES <file>... DEPS <targets>...): one package of a layer as a static library
# of the sources it names, linking only what it uses. A .cpp in the folder left off the list fails the configure
# step, so that nothing is built by accident or silently left out.
function(vellora_package name)
  cmake_parse_arguments(P "" "DIR" "SOURCES;DEPS" ${ARGN})
  file(GLOB found RELATIVE ${PROJECT_SOURCE_DIR}/src/${P_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${P_DIR}/*.cpp)
  foreach(f IN LISTS found)
    if(NOT f IN_LIST P_SOURCES)
      message(FATAL_ERROR "src/${P_DIR}/${f} is not in the sources of ${name}: add it in src/CMakeLists.txt")
    endif()
  endforeach()
  list(TRANSFORM P_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${P_DIR}/)
  add_library(${name} STATIC ${P_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC vellora_options ${P_DEPS})
endfunction()

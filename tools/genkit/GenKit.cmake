# Shared by the asset generators: always optimised and never sanitized, whatever the configuration, so that
# generation stays fast in the test builds too. The pitch sources are compiled here rather than taken from the
# (possibly sanitized) application library.
if(NOT TARGET genkit)
  set(pitch_src ${PROJECT_SOURCE_DIR}/src/editor/pitch)
  add_library(genkit STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ImageFiles.cpp
    ${pitch_src}/PitchViewTable.cpp ${pitch_src}/PitchMapping.cpp ${pitch_src}/FieldGeometry.cpp
    ${pitch_src}/FieldCompositor.cpp)
  target_compile_options(genkit PRIVATE -O2 -Wall -Wextra)
  target_include_directories(genkit PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(genkit PUBLIC PkgConfig::CAIRO PkgConfig::PNG nlohmann_json::nlohmann_json Threads::Threads)
endif()

# vellora_tool(<target>): an asset generator built like genkit, its program in build/tools/bin/.
function(vellora_tool target)
  target_compile_options(${target} PRIVATE -O2 -Wall -Wextra)
  target_link_libraries(${target} PRIVATE genkit)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools/bin)
endfunction()

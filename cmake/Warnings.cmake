# One place for compile flags shared by every target of the project.
add_library(velk_flags INTERFACE)
target_compile_options(velk_flags INTERFACE -Wall -Wextra -Wpedantic)
if(VELK_WERROR)
  target_compile_options(velk_flags INTERFACE -Werror)
endif()
if(VELK_SANITIZE)
  target_compile_options(velk_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(velk_flags INTERFACE -fsanitize=address,undefined)
endif()
# Sources include paths from the source root, never "..".
target_include_directories(velk_flags INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)

# Content generators run during the build; under the sanitizers, the font and drawing libraries'
# process-lifetime caches would fail the build as leaks, so generators run without leak checks.
set(VELK_RUN_GENERATOR ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)

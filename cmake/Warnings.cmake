# One place for compile flags shared by every target of the project.
add_library(velk_flags INTERFACE)
target_compile_options(velk_flags INTERFACE -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Each node's init(...) takes the arguments of its create(...) and hides the base's init() on
  # purpose, so a node cannot be initialised half-way through the base.
  target_compile_options(velk_flags INTERFACE -Wno-overloaded-virtual)
endif()
if(VELK_WERROR)
  target_compile_options(velk_flags INTERFACE -Werror)
endif()
if(VELK_SANITIZE)
  # GCC leaves float-to-int overflow out of "undefined"; content numbers meet such casts.
  target_compile_options(velk_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                              -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(velk_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(VELK_FUZZ)
  # Every library carries the fuzzer's coverage and both sanitizers; the harnesses link the
  # fuzzer itself (fuzz/CMakeLists.txt).
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELK_FUZZ needs clang (the fuzz preset sets clang-14)")
  endif()
  target_compile_options(velk_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                              -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(velk_flags INTERFACE -fsanitize=address,undefined)
endif()
# Sources include paths from the source root, never "..".
target_include_directories(velk_flags INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)

# Content generators run during the build; under the sanitizers, the font and drawing libraries'
# process-lifetime caches would fail the build as leaks, so generators run without leak checks.
set(VELK_RUN_GENERATOR ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)

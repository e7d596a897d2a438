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

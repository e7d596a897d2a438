# Everything here comes from the system's packages (scripts/deps lists them). The web build
# (emscripten) has its own set.
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
find_package(nlohmann_json REQUIRED)

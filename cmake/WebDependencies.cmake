# The web build's libraries. Debian ships SQLite and tinyxml2 for the host only, so scripts/web
# brings their C/C++ sources into VELK_WEB_SOURCES and they are built here for wasm; the stb
# header libraries and nlohmann-json are header-only and come from Debian as they are.
# The layout reader catches the JSON library's exceptions: the browser's own exception handling.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Clang counts an overload that hides a base's as a warning where GCC's -Wall does not; the
# desktop build is the one whose warnings are errors.
add_compile_options(-Wno-overloaded-virtual)

set(VELK_WEB_SOURCES "" CACHE PATH "Folder with sqlite3.c, sqlite3.h, tinyxml2.cpp and tinyxml2.h")
if(NOT EXISTS "${VELK_WEB_SOURCES}/sqlite3.c" OR NOT EXISTS "${VELK_WEB_SOURCES}/tinyxml2.cpp")
  message(FATAL_ERROR "VELK_WEB_SOURCES (${VELK_WEB_SOURCES}) lacks sqlite3.c or tinyxml2.cpp; run scripts/web")
endif()

# One thread, no extensions; exclusive locking lets the WAL journal work without shared memory,
# which the browser's file system does not have.
add_library(velk_web_sqlite3 STATIC ${VELK_WEB_SOURCES}/sqlite3.c)
target_include_directories(velk_web_sqlite3 SYSTEM PUBLIC ${VELK_WEB_SOURCES})
target_compile_definitions(velk_web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                    SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0
                                                    SQLITE_DEFAULT_LOCKING_MODE=1
                                                    SQLITE_DEFAULT_WAL_AUTOCHECKPOINT=100)
add_library(SQLite::SQLite3 ALIAS velk_web_sqlite3)

add_library(velk_web_tinyxml2 STATIC ${VELK_WEB_SOURCES}/tinyxml2.cpp)
target_include_directories(velk_web_tinyxml2 SYSTEM PUBLIC ${VELK_WEB_SOURCES})
add_library(PkgConfig::TINYXML2 ALIAS velk_web_tinyxml2)

# Only the library's own folders go on the include path: /usr/include would bring the host's C
# library headers into the wasm build.
set(VELK_WEB_HEADERS ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${VELK_WEB_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${VELK_WEB_HEADERS}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${VELK_WEB_HEADERS}/stb SYMBOLIC)
add_library(velk_web_headers INTERFACE)
target_include_directories(velk_web_headers SYSTEM INTERFACE ${VELK_WEB_HEADERS} ${VELK_WEB_HEADERS}/stb)
add_library(nlohmann_json::nlohmann_json ALIAS velk_web_headers)
add_library(velk::stb ALIAS velk_web_headers)

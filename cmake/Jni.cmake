# The game as a shared library for a Java host (the JNI bridge), and its tests in a real JVM.
option(VELK_JNI "Also build the game as a shared library for a Java host, with its JVM tests" OFF)
set(VELK_HOST_PACKAGE "org.velk.game" CACHE STRING "Java package of the host app")
if(NOT VELK_HOST_PACKAGE MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)*$")
  message(FATAL_ERROR "VELK_HOST_PACKAGE \"${VELK_HOST_PACKAGE}\": a Java package name of ASCII letters, "
                      "digits and underscores is needed (for example org.velk.game)")
endif()
string(REPLACE "." "/" VELK_HOST_PACKAGE_PATH "${VELK_HOST_PACKAGE}")
# The package's part of an exported native's name: each "_" written "_1", then each "." as "_".
string(REPLACE "_" "_1" VELK_JNI_PACKAGE_MANGLED "${VELK_HOST_PACKAGE}")
string(REPLACE "." "_" VELK_JNI_PACKAGE_MANGLED "${VELK_JNI_PACKAGE_MANGLED}")

# VELK_JDK_FOUND: the JDK that builds the library and runs the JVM tests is there.
set(VELK_JDK_FOUND OFF)
if(VELK_JNI AND NOT EMSCRIPTEN)
  find_package(Java 17 COMPONENTS Development)
  if(Java_FOUND)
    get_filename_component(velk_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
    get_filename_component(VELK_JAVA_HOME "${velk_javac}/../.." ABSOLUTE)
    find_path(VELK_JNI_INCLUDE_DIR jni.h HINTS "${VELK_JAVA_HOME}/include" NO_DEFAULT_PATH)
    find_path(VELK_JNI_MD_INCLUDE_DIR jni_md.h HINTS "${VELK_JAVA_HOME}/include/linux" NO_DEFAULT_PATH)
  endif()
  if(Java_FOUND AND VELK_JNI_INCLUDE_DIR AND VELK_JNI_MD_INCLUDE_DIR)
    set(VELK_JDK_FOUND ON)
    # The static libraries end up inside the shared one.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_library(velk_jni_headers INTERFACE)
    target_include_directories(velk_jni_headers SYSTEM INTERFACE ${VELK_JNI_INCLUDE_DIR} ${VELK_JNI_MD_INCLUDE_DIR})
    target_compile_definitions(velk_jni_headers INTERFACE VELK_HOST_PACKAGE="${VELK_HOST_PACKAGE}"
                                                          VELK_JNI_PACKAGE_MANGLED=${VELK_JNI_PACKAGE_MANGLED})
  else()
    message(STATUS "velk: no JDK 17 or later (javac and jni.h) found; the library for a Java host is not "
                   "built and the JVM tests are skipped")
  endif()
endif()

#pragma once

// The exported name of a native method of a class in the app's Java package, by the JNI naming
// rule: "Java_", the package with "." written "_", the class, the method. The build passes the
// package already written that way (VELK_JNI_PACKAGE_MANGLED, each "_" as "_1"); class and
// method names given here must have no "_" of their own.
//
//   extern "C" JNIEXPORT void JNICALL VELK_JNI_NATIVE(AppActivity, BannerLoad)(JNIEnv*, jclass);

#include <jni.h>

#define VELK_JNI_CONCAT_(a, b) a##b
#define VELK_JNI_CONCAT(a, b) VELK_JNI_CONCAT_(a, b)
#define VELK_JNI_NATIVE(className, method) \
    VELK_JNI_CONCAT(VELK_JNI_CONCAT(Java_, VELK_JNI_PACKAGE_MANGLED), _##className##_##method)

#pragma once

// The process's Java VM, kept when the VM loads the library (JNI_OnLoad), and the JNIEnv of the
// calling thread. A thread the VM does not know yet, such as an engine thread started by native
// code, is attached on its first call and detached when it ends.
//
// Host classes are looked up in the app's Java package (a build setting) through the class
// loader of the engine's own Java class: FindClass on a natively attached thread sees only the
// system class loader, which need not know the app's classes.

#include <jni.h>

#include <string>

namespace velk {

class JniEnvironment {
public:
    static constexpr jint kVersion = JNI_VERSION_1_6;
    // The engine's Java class in the app's package; its class loader finds the host classes.
    static constexpr const char* kEngineClass = "VelkEngine";
    // The name an attached native thread carries in the VM.
    static constexpr const char* kAttachedThreadName = "velk-native";

    // Called by JNI_OnLoad and JNI_OnUnload.
    static jint onLoad(JavaVM* vm);
    static void onUnload(JavaVM* vm);

    // The calling thread's environment; null when no VM loaded the library, or the thread could
    // not be attached (logged).
    static JNIEnv* getEnv();
    // The app's package with slashes, "org/velk/game".
    static const std::string& getPackagePath();
    // A local reference to a class of the app's package by its simple name; null, with the
    // exception cleared, when there is none.
    static jclass findClass(JNIEnv* env, const std::string& simpleName);
    // When an exception is pending: logs "<context>: <exception>", clears it and answers true.
    static bool clearException(JNIEnv* env, const std::string& context);
};

}  // namespace velk

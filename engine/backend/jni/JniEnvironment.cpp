/*
 * Keeps the Java VM and the app's class loader in process-wide variables and serves the other JNI
 * code from them. JNI_OnLoad fills them through onLoad, and JNI_OnUnload empties them. In between,
 * getEnv gives a thread its environment, attaching the thread if needed, findClass resolves a host
 * class through the kept loader, or through FindClass when there is none, and clearException turns
 * a pending Java exception into a log line.
 */
#include "engine/backend/jni/JniEnvironment.h"

#include "engine/backend/jni/JniStrings.h"
#include "engine/backend/jni/LocalRef.h"
#include "engine/services/Log.h"

#include <algorithm>

#ifndef VELK_HOST_PACKAGE
#define VELK_HOST_PACKAGE "org.velk.game"
#endif

namespace velk {

namespace {

// Set once while the VM loads the library, before any Java code can call in; read from any thread.
JavaVM* g_vm = nullptr;
// Doubles as the switch in findClass: while it is null, g_loadClass is not used, even if it was
// set.
jobject g_loader = nullptr;  // a global reference
jmethodID g_loadClass = nullptr;

// Detaches the thread at its end when this library attached it.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};

// The class loader of the engine's Java class, or nothing when that class is not there.
void keepClassLoader(JNIEnv* env) {
    // Has to run inside the library load, where FindClass still resolves with the loader of the
    // Java class that loads the library.
    LocalRef<jclass> engine(
        env, env->FindClass((JniEnvironment::getPackagePath() + "/" + JniEnvironment::kEngineClass).c_str()));
    if (!engine) {
        // A failed FindClass leaves an exception pending, and most JNI calls are not allowed until
        // it is cleared.
        env->ExceptionClear();
        logInfo("jni: %s.%s not found; host classes are looked up by FindClass", VELK_HOST_PACKAGE,
                JniEnvironment::kEngineClass);
        return;
    }
    LocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
    LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (!classClass || !loaderClass) {
        JniEnvironment::clearException(env, "jni: class loader look-up");
        return;
    }
    const jmethodID getLoader =
        env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    g_loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (getLoader == nullptr || g_loadClass == nullptr) {
        JniEnvironment::clearException(env, "jni: class loader look-up");
        return;
    }
    LocalRef<jobject> loader(env, env->CallObjectMethod(engine.get(), getLoader));
    if (JniEnvironment::clearException(env, "jni: getClassLoader") || !loader) return;
    // The local reference dies with this function and belongs to one thread; the global one holds
    // on every thread until onUnload deletes it.
    g_loader = env->NewGlobalRef(loader.get());
}

}  // namespace

jint JniEnvironment::onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // Answering JNI_ERR makes the VM refuse the library.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK) return JNI_ERR;
    g_vm = vm;
    if (g_loader == nullptr) keepClassLoader(env);
    return kVersion;
}

void JniEnvironment::onUnload(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) == JNI_OK && g_loader != nullptr) {
        env->DeleteGlobalRef(g_loader);
    }
    g_loader = nullptr;
    g_loadClass = nullptr;
    g_vm = nullptr;
}

JNIEnv* JniEnvironment::getEnv() {
    if (g_vm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    // Java threads and threads attached earlier get JNI_OK and return here; JNI_EDETACHED alone
    // leads on to attaching.
    const jint state = g_vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        logError("jni: no environment for this thread (GetEnv answered %d)", static_cast<int>(state));
        return nullptr;
    }
    JavaVMAttachArgs args{kVersion, const_cast<char*>(kAttachedThreadName), nullptr};
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        logError("jni: this thread could not be attached to the Java VM");
        return nullptr;
    }
    // Constructed only on a thread that reaches this line, that is, one attached just above. A
    // thread that Java owns returned earlier, so its end never triggers a detach from here.
    thread_local Attachment attachment;
    attachment.vm = g_vm;
    return env;
}

const std::string& JniEnvironment::getPackagePath() {
    // Built on the first call; initialisation of a local static is thread-safe, so any thread may
    // be the first.
    static const std::string path = [] {
        std::string dotted = VELK_HOST_PACKAGE;
        std::replace(dotted.begin(), dotted.end(), '.', '/');
        return dotted;
    }();
    return path;
}

jclass JniEnvironment::findClass(JNIEnv* env, const std::string& simpleName) {
    if (g_loader == nullptr) {
        jclass found = env->FindClass((getPackagePath() + "/" + simpleName).c_str());
        if (found == nullptr) env->ExceptionClear();
        return found;
    }
    // loadClass wants the dotted name, "org.velk.game.AppActivity", where FindClass above wants
    // "org/velk/game/AppActivity".
    LocalRef<jstring> name(env, JniStrings::toJava(env, std::string(VELK_HOST_PACKAGE) + "." + simpleName));
    if (!name) {
        clearException(env, "jni: class name");
        return nullptr;
    }
    auto found = static_cast<jclass>(env->CallObjectMethod(g_loader, g_loadClass, name.get()));
    // Checked even when a class came back, as the VM's JNI checks require after every call.
    if (!env->ExceptionCheck()) return found;
    // loadClass reports a missing class by throwing, so this is the ordinary not-found path and
    // logs nothing.
    env->ExceptionClear();
    return nullptr;
}

bool JniEnvironment::clearException(JNIEnv* env, const std::string& context) {
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    if (!thrown) return false;
    // Must come before the calls below, since looking up and running toString is not allowed with
    // an exception pending; thrown keeps the object alive meanwhile.
    env->ExceptionClear();
    std::string text = "an exception";
    LocalRef<jclass> type(env, env->GetObjectClass(thrown.get()));
    const jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (toString != nullptr) {
        LocalRef<jstring> described(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
        // toString is Java code and may throw as well; that second exception is dropped and the
        // general text stays.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            text = JniStrings::toUtf8(env, described.get());
        }
    } else {
        env->ExceptionClear();
    }
    logError("%s: %s", context.c_str(), text.c_str());
    return true;
}

}  // namespace velk

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return velk::JniEnvironment::onLoad(vm); }

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) { velk::JniEnvironment::onUnload(vm); }

#pragma once

// A JNI local reference deleted when it goes out of scope. Native code that calls into Java in
// a loop, inside one native frame, must delete every local reference it makes: the JVM frees
// them only when the outermost native method returns, and an engine thread may never return.

#include <jni.h>

#include <utility>

namespace velk {

template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    ~LocalRef() {
        if (_ref != nullptr) _env->DeleteLocalRef(_ref);
    }
    LocalRef(LocalRef&& other) noexcept : _env(other._env), _ref(std::exchange(other._ref, nullptr)) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef& operator=(LocalRef&&) = delete;

    T get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    JNIEnv* _env;
    T _ref;
};

}  // namespace velk

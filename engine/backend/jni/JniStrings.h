#pragma once

// Texts across JNI: the game's standard UTF-8 to and from Java strings, through the VM's
// modified UTF-8 (see ModifiedUtf8). Chinese text and characters above U+FFFF cross unchanged.

#include <jni.h>

#include <string>
#include <string_view>

namespace velk {

class JniStrings {
public:
    // A null Java string is the empty text.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local reference; null, with an exception pending, when the VM is out of memory.
    static jstring toJava(JNIEnv* env, std::string_view utf8);
};

}  // namespace velk

#include "engine/backend/jni/JniStrings.h"

#include "engine/backend/jni/ModifiedUtf8.h"

namespace velk {

std::string JniStrings::toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return {};
    const auto length = static_cast<size_t>(env->GetStringUTFLength(text));
    std::string utf8 = ModifiedUtf8::toUtf8(std::string_view(chars, length));
    env->ReleaseStringUTFChars(text, chars);
    return utf8;
}

jstring JniStrings::toJava(JNIEnv* env, std::string_view utf8) {
    // The modified form has no zero byte inside (U+0000 is C0 80), so it ends where c_str ends.
    const std::string modified = ModifiedUtf8::fromUtf8(utf8);
    return env->NewStringUTF(modified.c_str());
}

}  // namespace velk

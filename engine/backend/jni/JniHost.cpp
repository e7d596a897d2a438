/*
 * Carries out one static Java call in stages: parse the signature, find class and method, convert
 * the arguments, invoke, then check for an exception. Two kinds of failure are kept apart. An
 * empty optional means that the call could not be set up, as with a missing method, while an empty
 * HostValue means that the method was found but the call or its arguments failed with an
 * exception.
 */
#include "engine/backend/jni/JniHost.h"

#include "engine/backend/jni/JniEnvironment.h"
#include "engine/backend/jni/JniStrings.h"
#include "engine/backend/jni/LocalRef.h"
#include "engine/services/Log.h"

#include <vector>

namespace velk {

namespace {

using Kind = HostSignature::Kind;

// The arguments as JNI values; the texts' local references live as long as the list.
struct Arguments {
    // Text entries hold raw handles owned by texts, so the whole struct must outlive the call that
    // uses them.
    std::vector<jvalue> values;
    std::vector<LocalRef<jstring>> texts;
};

// False, with the exception left pending, when a text cannot be made.
bool convert(JNIEnv* env, const HostSignature& signature, const std::vector<HostArg>& args, Arguments& out) {
    out.values.resize(args.size());
    out.texts.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue& value = out.values[i];
        switch (signature.params[i]) {
        case Kind::Int: value.i = std::get<int>(args[i]); break;
        // Booleans travel as int. The comparison matters because jboolean has 8 bits: 256 stored
        // directly would turn into 0, that is, false.
        case Kind::Bool: value.z = std::get<int>(args[i]) != 0 ? JNI_TRUE : JNI_FALSE; break;
        case Kind::Float: value.f = std::get<float>(args[i]); break;
        case Kind::Text:
            out.texts.emplace_back(env, JniStrings::toJava(env, std::get<std::string>(args[i])));
            if (!out.texts.back()) return false;
            value.l = out.texts.back().get();
            break;
        case Kind::Void:
        case Kind::Unknown: return false;
        }
    }
    return true;
}

HostValue invoke(JNIEnv* env, jclass type, jmethodID method, Kind result, const jvalue* args) {
    switch (result) {
    case Kind::Void: env->CallStaticVoidMethodA(type, method, args); return std::monostate{};
    case Kind::Bool: return env->CallStaticBooleanMethodA(type, method, args) == JNI_TRUE;
    case Kind::Int: return static_cast<int>(env->CallStaticIntMethodA(type, method, args));
    case Kind::Text: {
        LocalRef<jstring> text(env, static_cast<jstring>(env->CallStaticObjectMethodA(type, method, args)));
        // A null Java string gives an empty value, not an empty text; an exception is left pending
        // for the caller to log.
        if (env->ExceptionCheck() || !text) return std::monostate{};
        return JniStrings::toUtf8(env, text.get());
    }
    case Kind::Float:
    case Kind::Unknown: break;
    }
    return std::monostate{};
}

}  // namespace

std::optional<HostValue> JniHost::callStaticMethod(const HostCall& call) {
    const HostSignature signature = HostSignature::parse(call.signature);
    // The bridge has checked the arguments against the signature; a float answer has no caller.
    if (!signature.valid || signature.params.size() != call.args.size() || signature.result == Kind::Float) {
        return std::nullopt;
    }
    JNIEnv* env = JniEnvironment::getEnv();
    if (env == nullptr) {
        logError("jni: no Java VM for %s.%s", call.className.c_str(), call.method.c_str());
        return std::nullopt;
    }
    LocalRef<jclass> type(env, JniEnvironment::findClass(env, call.className));
    if (!type) return std::nullopt;
    const jmethodID method = env->GetStaticMethodID(type.get(), call.method.c_str(), call.signature.c_str());
    if (method == nullptr) {
        // GetStaticMethodID throws when nothing matches; without this the exception would surface
        // at the next JNI call.
        env->ExceptionClear();
        return std::nullopt;
    }
    // Tests first, so the message is put together only when something was thrown.
    auto failed = [&] {
        return env->ExceptionCheck() &&
               JniEnvironment::clearException(
                   env, "jni: " + call.className + "." + call.method + " " + call.signature);
    };
    Arguments args;
    if (!convert(env, signature, call.args, args)) {
        failed();
        return HostValue{};
    }
    HostValue answer = invoke(env, type.get(), method, signature.result, args.values.data());
    // Checked before the answer is used, because what a JNI call returns is meaningless while an
    // exception is pending.
    if (failed()) return HostValue{};
    return answer;
}

}  // namespace velk

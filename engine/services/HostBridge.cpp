/*
 * Carries calls in both directions between the game and its host. Outgoing calls start in one of
 * the typed wrappers, which pack a HostCall and hand it to `call`; that parses the signature,
 * checks result kind and arguments, and only then asks the host. Incoming calls are looked up in
 * `_natives` by class and method and run on the caller's stack. RecordingHost stands at the far
 * end of the outgoing path, keeping each call it gets and answering from a table.
 */
#include "engine/services/HostBridge.h"

#include "engine/services/Log.h"

#include <utility>

namespace velk {

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

void HostBridge::setHost(std::unique_ptr<Host> host) { _host = std::move(host); }

// The observer is dropped with the host and the natives, so a recording has to be hooked up again
// after a reset.
void HostBridge::reset() {
    _host.reset();
    _natives.clear();
    _nativeObserver = nullptr;
}

// Walks the text once with the cursor `i`. "(ILjava/lang/String;)Z" gives the parameters Int and
// Text and the result Bool, and ends with `i` at 22, the text's length, so it is valid. An early
// return leaves `valid` false but keeps the parameters read so far, so callers must test `valid`
// first.
HostSignature HostSignature::parse(const std::string& signature) {
    static const std::string kText = "Ljava/lang/String;";
    HostSignature parsed;
    if (signature.empty() || signature[0] != '(') return parsed;
    size_t i = 1;
    // Moves `i` past a kind only when it recognises one; on Unknown the cursor stays put, and the
    // callers stop there.
    auto readKind = [&](bool allowVoid) -> Kind {
        if (i >= signature.size()) return Kind::Unknown;
        const char c = signature[i];
        if (c == 'I') {
            ++i;
            return Kind::Int;
        }
        if (c == 'F') {
            ++i;
            return Kind::Float;
        }
        if (c == 'Z') {
            ++i;
            return Kind::Bool;
        }
        if (c == 'V' && allowVoid) {
            ++i;
            return Kind::Void;
        }
        if (signature.compare(i, kText.size(), kText) == 0) {
            i += kText.size();
            return Kind::Text;
        }
        return Kind::Unknown;
    };
    while (i < signature.size() && signature[i] != ')') {
        // Void is refused among parameters, so "(V)V" is not valid.
        const Kind kind = readKind(false);
        if (kind == Kind::Unknown) return parsed;
        parsed.params.push_back(kind);
    }
    // The text ended without a closing parenthesis, as in "(I".
    if (i >= signature.size()) return parsed;
    ++i;
    parsed.result = readKind(true);
    // The result must also be the last thing in the text: "()VV" stops with `i` at 3 of 4 and is
    // refused.
    parsed.valid = parsed.result != Kind::Unknown && i == signature.size();
    return parsed;
}

// Compares count first, then kinds position by position. HostArg has no bool, so a Z parameter is
// passed as an int; an int is not accepted for F, nor a float for I.
bool HostBridge::argumentsFit(const HostSignature& signature, const std::vector<HostArg>& args) {
    if (args.size() != signature.params.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const Kind want = signature.params[i];
        const bool fits = (want == Kind::Int && std::holds_alternative<int>(args[i])) ||
                          (want == Kind::Bool && std::holds_alternative<int>(args[i])) ||
                          (want == Kind::Float && std::holds_alternative<float>(args[i])) ||
                          (want == Kind::Text && std::holds_alternative<std::string>(args[i]));
        if (!fits) return false;
    }
    return true;
}

// `request` is a copy owned by this call, which keeps the three C strings valid for the log lines.
// The checks run before the host is asked, so a call that does not fit never reaches it. The kind
// of the answer itself is not compared here; the typed wrappers do that.
std::optional<HostValue> HostBridge::call(Kind expected, HostCall request) {
    const char* cls = request.className.c_str();
    const char* method = request.method.c_str();
    const char* sig = request.signature.c_str();
    const HostSignature signature = HostSignature::parse(request.signature);
    if (!signature.valid || signature.result != expected) {
        logError("host bridge: %s.%s %s: signature does not fit this call", cls, method, sig);
        return std::nullopt;
    }
    if (!argumentsFit(signature, request.args)) {
        logError("host bridge: %s.%s %s: arguments do not match the signature", cls, method, sig);
        return std::nullopt;
    }
    if (!_host) {
        logError("host bridge: no host for %s.%s %s", cls, method, sig);
        return std::nullopt;
    }
    std::optional<HostValue> answer = _host->callStaticMethod(request);
    if (!answer) {
        logError("host bridge: static method not found: %s.%s %s", cls, method, sig);
        return std::nullopt;
    }
    return answer;
}

// The answer is dropped: a call that failed has already been logged by `call`.
void HostBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, std::vector<HostArg> args) {
    call(Kind::Void, HostCall{className, method, signature, std::move(args)});
}

// An answer of another kind than bool gives false without a log line, unlike the failures found in
// `call`.
bool HostBridge::callStaticBooleanMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, std::vector<HostArg> args) {
    const auto answer = call(Kind::Bool, HostCall{className, method, signature, std::move(args)});
    if (answer && std::holds_alternative<bool>(*answer)) return std::get<bool>(*answer);
    return false;
}

int HostBridge::callStaticIntMethod(const std::string& className, const std::string& method,
                                    const std::string& signature, std::vector<HostArg> args) {
    const auto answer = call(Kind::Int, HostCall{className, method, signature, std::move(args)});
    if (answer && std::holds_alternative<int>(*answer)) return std::get<int>(*answer);
    return 0;
}

std::string HostBridge::callStaticStringMethod(const std::string& className, const std::string& method,
                                               const std::string& signature, std::vector<HostArg> args) {
    // A null text from the host is the empty text.
    const auto answer = call(Kind::Text, HostCall{className, method, signature, std::move(args)});
    if (answer && std::holds_alternative<std::string>(*answer)) {
        return std::get<std::string>(*answer);
    }
    return {};
}

// Registering the same class and method again replaces the earlier function. An empty function is
// stored too, but callNativeMethod treats it as not registered.
void HostBridge::registerNativeMethod(const std::string& className, const std::string& method,
                                      NativeMethod function) {
    _natives[{className, method}] = std::move(function);
}

bool HostBridge::callNativeMethod(const std::string& className, const std::string& method,
                                  const std::vector<HostArg>& args) {
    // Told before the lookup, so the observer also hears calls that no native answers.
    if (_nativeObserver) _nativeObserver(className, method, args);
    const auto found = _natives.find({className, method});
    if (found == _natives.end() || !found->second) {
        logError("host bridge: no native method %s.%s", className.c_str(), method.c_str());
        return false;
    }
    // A copy, so a native that registers or resets natives does not pull the function away.
    const NativeMethod function = found->second;
    function(args);
    return true;
}

// The signature is part of the key, so overloads of one method each have their own answer.
void RecordingHost::setAnswer(const std::string& className, const std::string& method,
                              const std::string& signature, HostValue answer) {
    _answers[{className, method, signature}] = std::move(answer);
}

void RecordingHost::removeMethod(const std::string& className, const std::string& method,
                                 const std::string& signature) {
    _answers.erase({className, method, signature});
}

// Counts by class and method alone: overloads with different signatures are added together.
size_t RecordingHost::countCalls(const std::string& className, const std::string& method) const {
    size_t n = 0;
    for (const auto& call : _calls) {
        if (call.className == className && call.method == method) ++n;
    }
    return n;
}

std::optional<HostValue> RecordingHost::callStaticMethod(const HostCall& call) {
    // Kept before the lookup, so a call to an undeclared method still shows in `calls` and
    // countCalls.
    _calls.push_back(call);
    const auto found = _answers.find({call.className, call.method, call.signature});
    if (found == _answers.end()) return std::nullopt;
    return found->second;
}

}  // namespace velk

#pragma once

// The bridge to the app's host (ads, rewarded videos, app wall, country query). The game calls
// static host methods by class, method and signature, with int, float and text arguments, and
// gets void, bool, int or text back. Whatever serves the calls is a `Host` set at start-up: the
// desktop stand-in, the Java VM's (JniHost, engine/backend/jni), or `RecordingHost` in tests. A
// call the host cannot serve (no host, unknown method, arguments that do not fit the signature)
// is logged with class, method and signature and answers false, 0 or "". The host calls back
// into the game through registered native methods, on the engine thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace velk {

using HostArg = std::variant<int, float, std::string>;
// std::monostate is "no value": a void answer, or a null text.
using HostValue = std::variant<std::monostate, bool, int, std::string>;

// A host method's signature, read for the types the game passes: int (I), float (F), boolean
// (Z), void (V, results only) and text (Ljava/lang/String;).
struct HostSignature {
    enum class Kind { Void, Bool, Int, Float, Text, Unknown };

    // Not valid when the text is malformed or names another type.
    static HostSignature parse(const std::string& signature);

    std::vector<Kind> params;
    Kind result = Kind::Unknown;
    bool valid = false;
};

struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
};

class Host {
public:
    virtual ~Host() = default;
    // nullopt when the host has no such static method.
    virtual std::optional<HostValue> callStaticMethod(const HostCall& call) = 0;
};

class HostBridge {
public:
    using NativeMethod = std::function<void(const std::vector<HostArg>& args)>;

    static HostBridge& getInstance();

    // The host
    void setHost(std::unique_ptr<Host> host);
    Host* getHost() const { return _host.get(); }
    // Drops the host and every native method (tests, engine reset).
    void reset();

    // Calls into the host. The answer kind is checked against the signature's return type.
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, std::vector<HostArg> args = {});
    bool callStaticBooleanMethod(const std::string& className, const std::string& method,
                                 const std::string& signature, std::vector<HostArg> args = {});
    int callStaticIntMethod(const std::string& className, const std::string& method,
                            const std::string& signature, std::vector<HostArg> args = {});
    std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                       const std::string& signature, std::vector<HostArg> args = {});

    // Calls from the host into the game.
    void registerNativeMethod(const std::string& className, const std::string& method, NativeMethod function);
    // Answers false, with a log line, when nothing is registered under that name.
    bool callNativeMethod(const std::string& className, const std::string& method,
                          const std::vector<HostArg>& args = {});
    // Hears every call from the host into the game before it is handled (a recording of a
    // run keeps them); null for none.
    using NativeObserver = std::function<void(const std::string& className, const std::string& method,
                                              const std::vector<HostArg>& args)>;
    void setNativeObserver(NativeObserver observer) { _nativeObserver = std::move(observer); }

private:
    using Kind = HostSignature::Kind;
    static bool argumentsFit(const HostSignature& signature, const std::vector<HostArg>& args);

    // The host's answer when the call is sound and answered with the expected kind.
    std::optional<HostValue> call(Kind expected, HostCall call);

    std::unique_ptr<Host> _host;
    std::map<std::pair<std::string, std::string>, NativeMethod> _natives;
    NativeObserver _nativeObserver;
};

// A scripted host for tests: declared methods answer what the test set, every call is kept.
class RecordingHost : public Host {
public:
    // Makes a method known; it answers `answer` from now on (monostate for void methods).
    void setAnswer(const std::string& className, const std::string& method, const std::string& signature,
                   HostValue answer = std::monostate{});
    void removeMethod(const std::string& className, const std::string& method, const std::string& signature);

    const std::vector<HostCall>& calls() const { return _calls; }
    size_t countCalls(const std::string& className, const std::string& method) const;
    void clearCalls() { _calls.clear(); }

    std::optional<HostValue> callStaticMethod(const HostCall& call) override;

private:
    std::map<std::tuple<std::string, std::string, std::string>, HostValue> _answers;
    std::vector<HostCall> _calls;
};

}  // namespace velk

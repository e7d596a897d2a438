/*
 * Drives HostBridge in both directions against a RecordingHost: calls out to static host methods,
 * and calls from the host into registered native handlers. A test scripts answers by class, method
 * and signature, calls through the bridge, then compares the result, the captured log and the
 * calls the host recorded. The bridge is a singleton, so the fixture gives each test a new host
 * and resets the bridge afterwards.
 */
#include "engine/services/HostBridge.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using velk::HostArg;
using velk::HostBridge;
using velk::RecordingHost;

namespace {

// The bridge owns the host and host_ only points at it, so a test must not use host_ once it has
// reset the bridge.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<RecordingHost>();
        // Taken before the move, which leaves the unique_ptr null.
        host_ = host.get();
        bridge().setHost(std::move(host));
    }
    void TearDown() override { bridge().reset(); }
    static HostBridge& bridge() { return HostBridge::getInstance(); }

    RecordingHost* host_ = nullptr;
};

}  // namespace

TEST_F(HostBridgeTest, ScriptedAnswersComeBackWithTheirKind) {
    host_->setAnswer("AdvertisementFactory", "isInterstitialAdvLoaded", "()Z", true);
    host_->setAnswer("AppWall_SDK", "getNum", "()I", 4);
    host_->setAnswer("AppActivity", "getCurrentCountry", "()Ljava/lang/String;", std::string("CN"));
    // No answer is given because the method returns void, but scripting it still makes it known to
    // the host.
    host_->setAnswer("AdvertisementFactory", "_showStartfullAdv", "(ILjava/lang/String;)V");
    velk::LogCapture log;
    EXPECT_TRUE(bridge().callStaticBooleanMethod("AdvertisementFactory", "isInterstitialAdvLoaded", "()Z"));
    EXPECT_EQ(bridge().callStaticIntMethod("AppWall_SDK", "getNum", "()I"), 4);
    EXPECT_EQ(bridge().callStaticStringMethod("AppActivity", "getCurrentCountry", "()Ljava/lang/String;"),
              "CN");
    bridge().callStaticVoidMethod("AdvertisementFactory", "_showStartfullAdv", "(ILjava/lang/String;)V",
                                  {12, std::string("1,3")});
    EXPECT_TRUE(log.lines().empty());
    // Stops the test here on a short list, as the next line reads index 3, the void call made
    // last.
    ASSERT_EQ(host_->calls().size(), 4u);
    const velk::HostCall& start = host_->calls()[3];
    EXPECT_EQ(start.method, "_showStartfullAdv");
    EXPECT_EQ(start.args, (std::vector<HostArg>{12, std::string("1,3")}));
}

TEST_F(HostBridgeTest, FailedCallsAreLoggedWithClassMethodAndSignatureAndAnswerDefaults) {
    host_->setAnswer("AppWall_SDK", "getNum", "()I", 4);
    host_->setAnswer("AppActivity", "isRewardAdvLoad", "()Z", 7);  // scripted with the wrong kind
    velk::LogCapture log;
    EXPECT_FALSE(bridge().callStaticBooleanMethod("AppActivity", "isRewardAdvLoad", "()Z"));
    // The host knows getNum as "()I" with the answer 4, but a "V" return cannot supply an int, so
    // the call is refused and gives 0.
    EXPECT_EQ(bridge().callStaticIntMethod("AppWall_SDK", "getNum", "()V"), 0);  // return type
    // This call is well formed, so it does get to the host, which has no method of that spelling.
    // Together with isRewardAdvLoad it makes up the two recorded calls checked below.
    EXPECT_EQ(bridge().callStaticIntMethod("AppWall_SDK", "getnum", "()I"), 0);  // unknown
    // The signature wants one int and gets none. This method is not scripted either, yet the log
    // names the arguments, because they are checked before the host is asked.
    EXPECT_EQ(bridge().callStaticStringMethod("AppActivity", "x", "(I)Ljava/lang/String;", {}), "");
    bridge().callStaticVoidMethod("AppActivity", "cclog", "(Ljava/lang/String;)V", {3});
    // "Q" is not a type letter in JVM signatures, so the signature itself is refused.
    bridge().callStaticVoidMethod("AppActivity", "bad", "(Q)V");
    EXPECT_EQ(log.count("AppWall_SDK.getNum ()V: signature does not fit"), 1u);
    EXPECT_EQ(log.count("static method not found: AppWall_SDK.getnum ()I"), 1u);
    EXPECT_EQ(log.count("AppActivity.x (I)Ljava/lang/String;: arguments do not match"), 1u);
    EXPECT_EQ(log.count("AppActivity.cclog (Ljava/lang/String;)V: arguments do not match"), 1u);
    EXPECT_EQ(log.count("AppActivity.bad (Q)V"), 1u);
    // Only sound calls reach the host.
    EXPECT_EQ(host_->calls().size(), 2u);

    bridge().reset();
    // The same call was scripted to give 4, but the host went with the reset, so the default comes
    // back.
    EXPECT_EQ(bridge().callStaticIntMethod("AppWall_SDK", "getNum", "()I"), 0);
    EXPECT_EQ(log.count("no host for AppWall_SDK.getNum ()I"), 1u);
}

TEST_F(HostBridgeTest, NativeMethodsReachTheGameAndUnknownOnesAreLogged) {
    std::vector<HostArg> received;
    bridge().registerNativeMethod("AdvertisementFactory", "StartAdvShowComplete",
                                  [&](const std::vector<HostArg>& args) { received = args; });
    EXPECT_TRUE(
        bridge().callNativeMethod("AdvertisementFactory", "StartAdvShowComplete", {5, std::string("2")}));
    EXPECT_EQ(received, (std::vector<HostArg>{5, std::string("2")}));

    // A native that resets the bridge while it runs is safe.
    bridge().registerNativeMethod("AppActivity", "Gameexit",
                                  [&](const std::vector<HostArg>&) { bridge().reset(); });
    EXPECT_TRUE(bridge().callNativeMethod("AppActivity", "Gameexit"));

    velk::LogCapture log;
    // The reset made inside Gameexit also dropped this earlier registration, so a name that worked
    // above is now unknown.
    EXPECT_FALSE(bridge().callNativeMethod("AdvertisementFactory", "StartAdvShowComplete"));
    EXPECT_EQ(log.count("no native method AdvertisementFactory.StartAdvShowComplete"), 1u);
}

/*
 * Checks the bridge from the game's ad, banner, app wall and ranking calls to static methods of
 * the host platform. The host in the fixture records each call instead of running it and gives
 * back answers that a test sets beforehand. One table-driven test compares class, method,
 * signature and arguments; the others cover the answers coming back and the text form of prop
 * lists. Nothing checks these names at compile time, so a renamed host method shows up only here
 * or at run time.
 */
#include "platform/AdvUtil.h"

#include "PlatformTest.h"
#include "platform/RankUtil.h"

#include "engine/services/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using velk::HostArg;

// One row of the call table: the call to make and the single host call it must cause. The first
// field only labels failures.
struct CallCase {
    const char* what;
    std::function<void()> call;
    const char* className;
    const char* method;
    // JNI notation, with parameter types in the brackets and the return type after them.
    // "(ILjava/lang/String;)V" takes an int and a String and returns nothing; Z is a boolean.
    const char* signature;
    // Expected in parameter order, empty for methods without parameters. A boolean is listed as an
    // integer, so the flag of the last commit row is 1.
    std::vector<HostArg> args;
};

class AdvUtilTest : public PlatformTest {};

// Every call reaches the host as the named static method with its signature and arguments.
TEST_F(AdvUtilTest, EachCallReachesTheHostMethodWithItsSignature) {
    // The two commit rows share class and method and differ only in signature, which is how the
    // host tells the overloads apart. The banner height row ends in V: that call only asks for the
    // height and returns none. An empty prop list still travels as an empty string argument, as in
    // the replay row.
    const CallCase cases[] = {
        {"enter",
         [] { AdvUtil::showEnterfullAdv(); },
         "AdvertisementFactory",
         "_showEnterfullAdv",
         "()V",
         {}},
        {"start",
         [] { AdvUtil::showStartfullAdv(12, "1,3"); },
         "AdvertisementFactory",
         "_showStartfullAdv",
         "(ILjava/lang/String;)V",
         {12, std::string("1,3")}},
        {"replay",
         [] { AdvUtil::showReplayfullAdv(4, ""); },
         "AdvertisementFactory",
         "_showReplayfullAdv",
         "(ILjava/lang/String;)V",
         {4, std::string("")}},
        {"next",
         [] { AdvUtil::showNextfullAdv(5, "2"); },
         "AdvertisementFactory",
         "_showNextfullAdv",
         "(ILjava/lang/String;)V",
         {5, std::string("2")}},
        {"loaded",
         [] { AdvUtil::isInterstitialAdvLoaded(); },
         "AdvertisementFactory",
         "isInterstitialAdvLoaded",
         "()Z",
         {}},
        {"exit rate", [] { AdvUtil::showExitRate(); }, "AdvertisementFactory", "_showExitAdv", "()V", {}},
        {"exit full",
         [] { AdvUtil::showExitFullAdv(); },
         "AdvertisementFactory",
         "_showExitFullAdv",
         "()V",
         {}},
        {"banner on", [] { AdvUtil::showBanner(); }, "AppActivity", "_showBanner", "()V", {}},
        {"banner off", [] { AdvUtil::hideBanner(); }, "AppActivity", "_hideBanner", "()V", {}},
        {"banner height", [] { AdvUtil::getBannerHeight(); }, "AppActivity", "_getBannerHeight", "()V", {}},
        {"load video",
         [] { AdvUtil::loadRewardedVideoAd(); },
         "AppActivity",
         "_loadRewardedVideoAd",
         "()V",
         {}},
        {"video loaded", [] { AdvUtil::isRewardVideoLoad(); }, "AppActivity", "isRewardAdvLoad", "()Z", {}},
        {"show video", [] { AdvUtil::showRewardVideo(); }, "AppActivity", "_showRewardAdv", "()V", {}},
        {"log",
         [] { AdvUtil::showlog("hello"); },
         "AppActivity",
         "cclog",
         "(Ljava/lang/String;)V",
         {std::string("hello")}},
        {"app count", [] { AdvUtil::getAppNum(); }, "AppWall_SDK", "getNum", "()I", {}},
        {"app wall", [] { AdvUtil::showAppWall(); }, "AppWall_SDK", "IntentActivity", "()V", {}},
        {"rank login?", [] { RankUtil::islogin(); }, "RankGoogleServer", "islogin", "()Z", {}},
        {"rank login", [] { RankUtil::login(); }, "RankGoogleServer", "login", "()V", {}},
        {"rank off", [] { RankUtil::disconnect(); }, "RankGoogleServer", "disconnect", "()V", {}},
        {"rank all",
         [] { RankUtil::getAllLeaderboards(); },
         "RankGoogleServer",
         "getAllLeaderboards",
         "()V",
         {}},
        {"rank mine",
         [] { RankUtil::getMyScore("board"); },
         "RankGoogleServer",
         "getMyScore",
         "(Ljava/lang/String;)V",
         {std::string("board")}},
        {"rank centre",
         [] { RankUtil::getPlayerCenterScore("board"); },
         "RankGoogleServer",
         "getPlayerCenterScore",
         "(Ljava/lang/String;)V",
         {std::string("board")}},
        {"rank players",
         [] { RankUtil::getAllPlayerScore("board"); },
         "RankGoogleServer",
         "getAllPlayerScore",
         "(Ljava/lang/String;)V",
         {std::string("board")}},
        {"commit",
         [] { RankUtil::commit("board", 900); },
         "RankGoogleServer",
         "commit",
         "(Ljava/lang/String;I)V",
         {std::string("board"), 900}},
        {"commit flag",
         [] { RankUtil::commit("board", 900, true); },
         "RankGoogleServer",
         "commit",
         "(Ljava/lang/String;IZ)V",
         {std::string("board"), 900, 1}},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is emptied before each row, so that the first entry belongs to this call and
        // the size check means exactly one host call. The size has to be asserted, because front()
        // on an empty list is undefined.
        host().clearCalls();
        c.call();
        ASSERT_EQ(host().calls().size(), 1u);
        const velk::HostCall& call = host().calls().front();
        EXPECT_EQ(call.className, c.className);
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        EXPECT_EQ(call.args, c.args);
    }
}

TEST_F(AdvUtilTest, AnswersComeFromTheHostAndAFailedLookUpAnswersFalseOrZero) {
    velk::LogCapture log;
    // No answer has been set yet, so the look-ups fail. The caller gets false or 0 and no error,
    // and the only trace is a log line with class, method and signature.
    EXPECT_FALSE(AdvUtil::isInterstitialAdvLoaded());
    EXPECT_FALSE(AdvUtil::isRewardVideoLoad());
    EXPECT_EQ(AdvUtil::getAppNum(), 0);
    EXPECT_TRUE(log.contains("AdvertisementFactory.isInterstitialAdvLoaded ()Z"));
    EXPECT_TRUE(log.contains("AppWall_SDK.getNum ()I"));

    // An answer is registered under class, method and signature together, so all three must match
    // what the wrapper asks for.
    host().setAnswer("AdvertisementFactory", "isInterstitialAdvLoaded", "()Z", true);
    host().setAnswer("AppActivity", "isRewardAdvLoad", "()Z", true);
    host().setAnswer("AppWall_SDK", "getNum", "()I", 7);
    EXPECT_TRUE(AdvUtil::isInterstitialAdvLoaded());
    EXPECT_TRUE(AdvUtil::isRewardVideoLoad());
    EXPECT_EQ(AdvUtil::getAppNum(), 7);

    // An answer of the wrong kind is not taken for true.
    host().setAnswer("AdvertisementFactory", "isInterstitialAdvLoaded", "()Z", 1);
    // The integer 1 replaces the boolean answer set above. A ()Z call accepts only a real boolean,
    // so the result falls back to false just as for a failed look-up.
    EXPECT_FALSE(AdvUtil::isInterstitialAdvLoaded());
}

// The ids keep their order and get a comma only between them, so a single id has none and an empty
// list gives an empty string. This is the form that the start, replay and next ad calls above pass
// as their second argument.
TEST_F(AdvUtilTest, PropsTravelAsIdsJoinedByCommas) {
    EXPECT_EQ(AdvUtil::propsToText({}), "");
    EXPECT_EQ(AdvUtil::propsToText({1, 3}), "1,3");
    EXPECT_EQ(AdvUtil::propsToText({6}), "6");
}

}  // namespace

/*
 * Sends leaderboard requests to the host class RankGoogleServer as static calls through the host
 * bridge, each chosen by method name and JNI signature. The score calls use the leaderboard passed
 * to them; the id kept in the game context is only stored and returned here.
 */
#include "platform/RankUtil.h"

#include "context/GameContext.h"

#include "engine/services/HostBridge.h"

namespace {

// JNI signature of a method that takes one String and returns nothing. JNI finds a method by name
// and signature together, so both must agree with the host's declaration.
constexpr const char* kText = "(Ljava/lang/String;)V";

velk::HostBridge& bridge() { return velk::HostBridge::getInstance(); }

// Hands out a reference into the current context, so the setter assigns straight through it.
std::string& leaderboardId() { return GameContext::current().leaderboardId; }

void callVoid(const char* method) { bridge().callStaticVoidMethod(RankUtil::kRankClass, method, "()V"); }

void callText(const char* method, const std::string& text) {
    bridge().callStaticVoidMethod(RankUtil::kRankClass, method, kText, {text});
}

}  // namespace

void RankUtil::setLeaderboardId(const std::string& id) { leaderboardId() = id; }

const std::string& RankUtil::getLeaderboardId() { return leaderboardId(); }

bool RankUtil::islogin() { return bridge().callStaticBooleanMethod(kRankClass, "islogin", "()Z"); }

void RankUtil::login() { callVoid("login"); }

void RankUtil::disconnect() { callVoid("disconnect"); }

void RankUtil::getAllLeaderboards() { callVoid("getAllLeaderboards"); }

void RankUtil::getMyScore(const std::string& leaderboard) { callText("getMyScore", leaderboard); }

void RankUtil::getPlayerCenterScore(const std::string& leaderboard) {
    callText("getPlayerCenterScore", leaderboard);
}

void RankUtil::getAllPlayerScore(const std::string& leaderboard) {
    callText("getAllPlayerScore", leaderboard);
}

void RankUtil::commit(const std::string& leaderboard, int score) {
    bridge().callStaticVoidMethod(kRankClass, "commit", "(Ljava/lang/String;I)V", {leaderboard, score});
}

// Calls the same host name as the other commit; the extra Z in the signature selects the overload.
void RankUtil::commit(const std::string& leaderboard, int score, bool flag) {
    // Booleans cross the bridge as ints.
    bridge().callStaticVoidMethod(kRankClass, "commit", "(Ljava/lang/String;IZ)V",
                                  {leaderboard, score, flag ? 1 : 0});
}

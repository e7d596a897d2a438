#pragma once

// The host's leaderboard, through its class "RankGoogleServer". No screen uses it yet; the
// calls are kept so the host contract stays whole. The leaderboard id is a setting.

#include <string>

class RankUtil {
public:
    static constexpr const char* kRankClass = "RankGoogleServer";

    static void setLeaderboardId(const std::string& id);
    static const std::string& getLeaderboardId();

    static bool islogin();
    static void login();
    static void disconnect();
    static void getAllLeaderboards();
    static void getMyScore(const std::string& leaderboard);
    static void getPlayerCenterScore(const std::string& leaderboard);
    static void getAllPlayerScore(const std::string& leaderboard);
    static void commit(const std::string& leaderboard, int score);
    static void commit(const std::string& leaderboard, int score, bool flag);
};

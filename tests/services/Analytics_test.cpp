/*
 * Sends analytics reports to a sink in memory, to one that writes JSON lines and to the log used
 * when no sink is installed, and compares what arrives. Both sink tests send the same five reports
 * through the shared Analytics instance, so they check the same kinds, names, labels and times.
 * That instance and the clock belong to the whole process: the fixture fixes the time before a
 * test and resets both after it.
 */
#include "engine/services/Analytics.h"

#include "engine/services/AnalyticsFileSink.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using velk::Analytics;
using velk::AnalyticsEvent;
using Kind = velk::AnalyticsEvent::Kind;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    // A fixed time makes the stamps exact, so whole events can be compared.
    void SetUp() override { velk::Clock::getInstance().setFixedTime(1700000000); }
    void TearDown() override {
        Analytics::setInstance(nullptr);
        velk::Clock::getInstance().useSystemClock();
    }

    // The five reports the game sends, in one order.
    static void sendEveryKind() {
        Analytics& analytics = Analytics::getInstance();
        analytics.startLevel("level_3");
        // Moves the time between two reports, so the expected stamps go from 1700000000 to
        // 1700000042. A sink that took the time once, when installed, would fail.
        velk::Clock::getInstance().advance(42);
        analytics.finishLevel("level_3");
        analytics.failLevel("level_4");
        analytics.event("buylife");
        analytics.event("videofinish", "WinDialog");
    }
};

}  // namespace

TEST_F(AnalyticsTest, TheRecorderKeepsEveryReportInOrder) {
    velk::AnalyticsRecorder& recorder = velk::AnalyticsRecorder::install();
    sendEveryKind();
    // The flag before the time tells whether a label was given: "buylife" has none, which is kept
    // apart from a label that is empty.
    const std::vector<AnalyticsEvent> expected{
        {Kind::StartLevel, "startLevel", "level_3", true, 1700000000},
        {Kind::FinishLevel, "finishLevel", "level_3", true, 1700000042},
        {Kind::FailLevel, "failLevel", "level_4", true, 1700000042},
        {Kind::Event, "buylife", "", false, 1700000042},
        {Kind::Event, "videofinish", "WinDialog", true, 1700000042},
    };
    EXPECT_EQ(recorder.events(), expected);
    // Without a label the count takes in reports of that name whatever their label; with one, the
    // label has to match too.
    EXPECT_EQ(recorder.count(Kind::Event, "videofinish"), 1u);
    EXPECT_EQ(recorder.count(Kind::Event, "videofinish", "LoseDialog"), 0u);
    EXPECT_EQ(recorder.count(Kind::StartLevel, "startLevel", "level_3"), 1u);
    recorder.clear();
    EXPECT_TRUE(recorder.events().empty());

    // Without a sink installed the reports go to the log.
    Analytics::setInstance(nullptr);
    velk::LogCapture log;
    Analytics::getInstance().event("skillup");
    EXPECT_TRUE(log.contains("analytics: event skillup"));
}

TEST_F(AnalyticsTest, TheFileSinkAppendsOneJsonLinePerReport) {
    const fs::path folder = fs::temp_directory_path() / ("velk_analytics_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    velk::FileUtils& files = velk::FileUtils::getInstance();
    const std::string savedWritable = files.getWritablePath();
    // Has to come before defaultPath, which builds the file's path from the writable folder. The
    // old folder is put back at the end because the file utilities are shared.
    files.setWritablePath(folder.string());
    const std::string path = velk::AnalyticsFileSink::defaultPath();
    EXPECT_EQ(path, (folder / "analytics.jsonl").string());

    std::ofstream(path) << "{\"earlier\":true}\n";  // a file from an earlier run is kept
    Analytics::setInstance(std::make_unique<velk::AnalyticsFileSink>(path));
    sendEveryKind();
    Analytics::getInstance().event("quote\"and\\slash", "bad utf8 \xff");

    // The sink is still installed and its file open, so each report has to reach the file when it
    // is sent, not when the sink goes away.
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // One earlier line, the five reports and the one with awkward characters.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[0]["earlier"].get<bool>());
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"time":1700000000,"kind":"startLevel",
        "name":"startLevel","label":"level_3"})"));
    EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"time":1700000042,"kind":"event",
        "name":"buylife","label":null})"));
    EXPECT_EQ(lines[5]["label"], "WinDialog");
    EXPECT_EQ(lines[6]["name"], "quote\"and\\slash");
    // The byte ff is never valid in UTF-8, yet the line has to parse as JSON. Only the start of
    // the label is compared, which leaves open what stands in for that byte.
    EXPECT_EQ(lines[6]["label"].get<std::string>().rfind("bad utf8 ", 0), 0u);

    // An unopenable file is reported once and reports are dropped quietly.
    {
        velk::LogCapture log;
        // The folder "no" was never made, so the file cannot be created.
        auto sink = std::make_unique<velk::AnalyticsFileSink>((folder / "no" / "x").string());
        EXPECT_FALSE(sink->isOpen());
        Analytics::setInstance(std::move(sink));
        Analytics::getInstance().event("buylife");
        // The one line comes from the failed opening; the report sent afterwards must add nothing.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains((folder / "no" / "x").string()));
    }
    files.setWritablePath(savedWritable);
    Analytics::setInstance(nullptr);
    fs::remove_all(folder);
}

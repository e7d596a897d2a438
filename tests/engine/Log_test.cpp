/*
 * Tests that a LogCapture records what is logged while it lives, with the level put before the
 * text, and that a second capture works once the first is destroyed.
 */
#include "engine/services/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesFormattedLinesAndRestoresSink) {
    {
        velk::LogCapture capture;
        velk::logError("%s:%d: %s", "csv/section.csv", 7, "bad field");
        velk::logDebug("quiet %d", 1);
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_EQ(capture.lines()[0], "error: csv/section.csv:7: bad field");
        EXPECT_TRUE(capture.contains("quiet 1"));
    }
    velk::LogCapture second;
    velk::logInfo("after");
    EXPECT_EQ(second.count("after"), 1u);
}

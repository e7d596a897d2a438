// The recording format: every kind of event written and read back unchanged, and the files a
// replay must refuse, each with a line naming the file (and the line) and what is wrong.

#include "replay/Recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Code = velk::EventTouch::EventCode;
using Kind = RecordedEvent::Kind;

// Builds one recording with each kind of event the tests use, choosing values that are easily
// damaged in text: long fractions, negative numbers, large integers, and strings that contain the
// separators "," and "|".
Recording sample() {
    Recording recording;
    recording.program = "velk test";
    recording.content = "00000000000000aa";
    recording.start.scene = "level";
    recording.start.level = 37;
    // Above 2147483647, so a reader that goes through a signed 32-bit integer would change it.
    recording.start.seed = 4000000000u;
    recording.start.autoplay = true;
    recording.start.clockMicros = 1704110400123456;
    recording.start.utcOffsetSeconds = -18000;
    recording.start.frame = velk::Size(480.0f, 853.3333f);
    recording.start.language = "zh";
    recording.start.host = {{"--ads", "skip"}, {"--banner-height", "150.7"}};
    recording.start.props = {4, 6};
    // One entry for each of the three value kinds. Numbers and switches use the third field and
    // text the fourth.
    recording.start.profile = {{"save_gold", velk::UserDefault::Kind::INTEGER, 250, ""},
                               {"save_unlock_data", velk::UserDefault::Kind::TEXT, 0, "1,300,2|2,0,0"},
                               {"sound_switch", velk::UserDefault::Kind::BOOL, 0, ""}};
    // The returned reference points into the vector and may dangle once another event is pushed,
    // so each event must be filled in before the next add.
    auto add = [&](Kind kind, int64_t frame) -> RecordedEvent& {
        RecordedEvent event;
        event.kind = kind;
        event.frame = frame;
        recording.events.push_back(event);
        return recording.events.back();
    };
    RecordedEvent& touch = add(Kind::TOUCH, 12);
    touch.code = Code::MOVED;
    // Touch ids need not be consecutive, and coordinates may be negative or very small, so the
    // writer has to keep sign, id and fraction.
    touch.touches = {{0, velk::Vec2(351.25f, 640.1f)}, {3, velk::Vec2(-1.0f, 1e-3f)}};
    // Shares frame 12 with the touch: equal frames are allowed, and the order within a frame must
    // survive.
    RecordedEvent& key = add(Kind::KEY, 12);
    key.key = velk::KeyCode::KEY_BACK;
    key.pressed = true;
    RecordedEvent& wheel = add(Kind::WHEEL, 30);
    wheel.point = velk::Vec2(360.0f, 500.5f);
    wheel.notches = -1.5f;
    add(Kind::HIDDEN, 40);
    add(Kind::SHOWN, 40).awayMicros = 5000000;
    RecordedEvent& host = add(Kind::HOST, 41);
    host.hostClass = "AdvertisementFactory";
    host.hostMethod = "StartAdvShowComplete";
    host.hostArgs = {12, std::string("2,5"), 150.7f};
    // The last event before the end line; a recording without that line is expected to finish at
    // this frame.
    add(Kind::CHECK, 600).hash = "0123456789abcdef";
    recording.endFrame = 700;
    recording.endHash = "fedcba9876543210";
    return recording;
}

// Puts together the text of a file: the start line, one line per event, and an end line only if
// endFrame is set. Clearing endFrame thus imitates a recording that was interrupted.
std::string write(const Recording& recording) {
    std::string text = Recording::startLine(recording) + "\n";
    for (const RecordedEvent& event : recording.events) text += Recording::eventLine(event) + "\n";
    if (recording.endFrame) text += Recording::endLine(*recording.endFrame, recording.endHash) + "\n";
    return text;
}

TEST(Recording, EveryEventKindReadsBackAsWritten) {
    const Recording original = sample();
    std::string error;
    std::optional<Recording> read = Recording::parse(write(original), "run.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->program, original.program);
    EXPECT_EQ(read->content, original.content);
    EXPECT_EQ(read->dt, original.dt);
    EXPECT_EQ(read->start.scene, "level");
    EXPECT_EQ(read->start.seed, 4000000000u);
    EXPECT_EQ(read->start.clockMicros, original.start.clockMicros);
    EXPECT_EQ(read->start.utcOffsetSeconds, -18000);
    // Exact float comparison, so the text must carry enough digits to restore the same value.
    EXPECT_EQ(read->start.frame.height, 853.3333f);
    EXPECT_EQ(read->start.host, original.start.host);
    EXPECT_EQ(read->start.props, (std::vector<int>{4, 6}));
    ASSERT_EQ(read->start.profile.size(), 3u);
    EXPECT_EQ(read->start.profile[1].text, "1,300,2|2,0,0");
    EXPECT_EQ(read->start.profile[2].kind, velk::UserDefault::Kind::BOOL);
    EXPECT_EQ(read->events, original.events);
    // The end line wins over the last event at frame 600.
    EXPECT_EQ(read->lastFrame(), 700);
    EXPECT_EQ(read->endHash, original.endHash);
}

TEST(Recording, AFileCutShortReplaysToItsLastEvent) {
    Recording cut = sample();
    cut.endFrame.reset();
    std::string error;
    std::optional<Recording> read = Recording::parse(write(cut), "cut.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->lastFrame(), 600);
}

TEST(Recording, RefusesOtherFormatsAndDamagedLines) {
    const std::string good = write(sample());
    const std::string start = good.substr(0, good.find('\n') + 1);
    // Changes the first match in a copy of the good text. If the format changes and the match is
    // gone, std::string::replace throws, so a case cannot quietly test an undamaged file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "run.rec: empty, not a Velk recording"},
        {"level 37, seed 3\n", "run.rec: not a Velk recording"},
        {"{\"format\":\"other\",\"version\":1}\n", "run.rec: not a Velk recording"},
        {"{\"format\":\"velk-recording\",\"version\":2}\n",
         "run.rec: recording format version 2 is not known (this program reads version 1)"},
        {replaced("\"scene\":\"level\"", "\"scene\":\"showcase\""), "run.rec:1: scene \"showcase\""},
        {replaced("\"profile\":{", "\"profile\":{\"save_x\":[1],"), "run.rec:1: profile value \"save_x\""},
        {replaced("\"props\":[4,6]", "\"props\":[4,\"six\"]"), "run.rec:1: a prop id is not a whole number"},
        {start + "{\"f\":3,\"touch\":\"pressed\",\"points\":[[0,1,2]]}\n", "run.rec:2: touch \"pressed\""},
        {start + "{\"f\":3,\"touch\":\"began\",\"points\":[[0,1]]}\n",
         "run.rec:2: a point is not [id, x, y]"},
        {start + "{\"f\":3,\"jump\":true}\n", "run.rec:2: not an event this program knows"},
        {start + "{\"f\":9,\"app\":\"hidden\"}\n{\"f\":8,\"app\":\"hidden\"}\n",
         "run.rec:3: frame 8 comes after frame 9"},
        {start + "not json\n", "run.rec:2: not a JSON object"},
        {good + "{\"f\":800,\"app\":\"hidden\"}\n", "nothing may follow the end"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Recording::parse(c.text, "run.rec", error)) << c.text;
        // Looks for a fragment, so a message may say more than the case lists.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

}  // namespace

// The generated art and sounds carry sizes and names the game code depends on (digit cells,
// ball size, the aim line's length, the laser's length, the 32 sound files, the atlas).

#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/ui/Bitmap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using velk::Bitmap;
using velk::SdlImageDecoder;

// The environment variable wins over the directory built into the test, so the same binary can
// check content generated elsewhere.
std::string generatedDir() {
    const char* dir = std::getenv("VELK_GENERATED_CONTENT_DIR");
    return dir ? dir : VELK_TEST_GENERATED_DIR;
}

// Width and height from a PNG's header; (0, 0) when the file is missing or not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    // Binary mode matters: text mode on some platforms would translate the line endings that are
    // part of the PNG signature.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    // The size ends at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then
    // width and height of 4 each. A shorter or missing file fails this read.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return {0, 0};
    // PNG numbers have the highest byte first: 00 00 04 00 gives 4 << 8 = 1024. Each byte is
    // widened to unsigned before the shift, because a byte of 0x80 or more shifted by 24 would
    // overflow a signed int.
    auto big = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
               (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]);
    };
    return {big(16), big(20)};
}

TEST(GeneratedContentTest, PicturesHaveTheSizesTheCodeRelies) {
    // Digit strips are cell width times cell count, so the white digits are 11 x 26 = 286 wide and
    // the gold ones 10 x 30 = 300. The names ending in .jpg go through the same PNG header reader,
    // so they pass only if they hold PNG data.
    const struct {
        const char* name;
        uint32_t width, height;
    } cases[] = {
        {"ball1.png", 75, 75},
        {"ball8.png", 75, 75},
        {"scorenum.png", 220, 32},
        {"tfont1.png", 352, 44},  // 10 cells of 22 x 32, 11 of 32 x 44
        {"crosshair.png", 1280, 8},
        {"ui/laser.png", 1480, 60},
        {"niudan.jpg", 1024, 1728},
        {"section/pass5_bk.jpg", 1024, 1728},
        {"map/chapter01.png", 720, 1600},
        {"map/chapter14.png", 720, 1600},
        {"special/repeat.png", 75, 75},
        {"special/bubblepackage.png", 75, 75},
        {"ui/digits_white.png", 11 * 26, 36},
        {"ui/digits_gold.png", 10 * 30, 42},
    };
    for (const auto& c : cases) {
        auto [width, height] = pngSize(generatedDir() + "/" + c.name);
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

// A missing file simply gives no bytes, and the decoder's error text is dropped, so callers must
// check the bitmap they get back. The extra parentheses around the first iterator keep the line
// from being parsed as a function declaration.
Bitmap decode(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    Bitmap out;
    std::string error;
    SdlImageDecoder().decode(bytes.data(), bytes.size(), path, out, error);
    return out;
}

// Every frame of the atlas shows its loose picture byte for byte, framed by copies of its edge
// (what a sampler straying past the frame reads), and the index names the atlas's list.
TEST(GeneratedContentTest, TheAtlasHoldsEachPieceExactlyAsItsLoosePicture) {
    std::ifstream index(generatedDir() + "/atlas/atlases.json");
    // The last argument turns exceptions off: a missing or damaged file gives a discarded value
    // that is not an object, and the assertion below fails in place of a throw.
    nlohmann::json lists = nlohmann::json::parse(index, nullptr, false);
    ASSERT_TRUE(lists.is_object() && lists["lists"].is_array());
    ASSERT_EQ(lists["lists"], nlohmann::json::array({"atlas/pieces.json"}));
    std::ifstream listFile(generatedDir() + "/atlas/pieces.json");
    nlohmann::json list = nlohmann::json::parse(listFile, nullptr, false);
    ASSERT_TRUE(list.is_object());
    ASSERT_EQ(list["texture"], "atlas/pieces.png");
    Bitmap atlas = decode(generatedDir() + "/atlas/pieces.png");
    ASSERT_FALSE(atlas.isEmpty());
    EXPECT_LE(std::max(atlas.width, atlas.height), 2048) << "the largest side every renderer takes";
    for (const char* piece : {"ball1.png", "ball8.png", "special/repeat.png", "scorenum.png",
                              "ui/digits_gold.png", "ui/emitter.png", "ui/head.png", "notbutton.png"})
        EXPECT_TRUE(list["frames"].contains(piece)) << piece;
    EXPECT_FALSE(list["frames"].contains("ui/laser.png")) << "large pictures stay loose";
    for (auto& [name, rect] : list["frames"].items()) {
        SCOPED_TRACE(name);
        Bitmap loose = decode(generatedDir() + "/" + name);
        const int x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        // The sizes must match before pixels are compared, because the loop takes its bounds from
        // the frame and reads the loose picture with them.
        ASSERT_EQ(loose.width, w);
        ASSERT_EQ(loose.height, h);
        // A border of two pixels has to fit on every side. The loops below start at -2 and end at
        // w + 2 and h + 2, so this check also keeps them inside the atlas.
        ASSERT_TRUE(x >= 2 && y >= 2 && x + w + 2 <= atlas.width && y + h + 2 <= atlas.height);
        int differing = 0;
        for (int row = -2; row < h + 2; ++row) {
            // Clamping repeats the edge: rows -2 and -1 compare with row 0, rows h and h + 1 with
            // row h - 1. Columns do the same, at 4 bytes a pixel.
            const uint8_t* from = loose.row(std::clamp(row, 0, h - 1));
            const uint8_t* in = atlas.row(y + row);
            for (int col = -2; col < w + 2; ++col)
                differing += std::memcmp(from + std::clamp(col, 0, w - 1) * 4, in + (x + col) * 4, 4) != 0;
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(GeneratedContentTest, EverySoundTheGamePlaysIsThere) {
    const char* sounds[] = {
        "bgsound",         "homepage",     "burst",     "collect",  "collectend", "collision",   "convert",
        "crush1",          "crush2",       "crush3",    "crush4",   "crush5",     "crush6",      "dropcoin",
        "ev_button_click", "fail",         "gamestart", "laser",    "levelup",    "progressbar", "rollback",
        "shoot",           "skillupgrade", "slot",      "slotend",  "slowdown",   "star01",      "star02",
        "star03",          "switchball",   "uselove",   "wineffect"};
    // Catches a name added to or lost from the list above, which the loop alone would not notice.
    EXPECT_EQ(sizeof sounds / sizeof sounds[0], 32u);
    for (const char* sound : sounds) {
        std::ifstream file(generatedDir() + "/sound/" + sound + ".mp3", std::ios::binary);
        unsigned char head[3] = {};
        // A missing file or one under three bytes ends the test here, while a wrong format is only
        // noted and the loop goes on.
        ASSERT_TRUE(file.read(reinterpret_cast<char*>(head), 3)) << sound;
        // An ID3 tag or an MPEG frame sync.
        bool mpeg = (head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
                    (head[0] == 0xff && (head[1] & 0xe0) == 0xe0);
        // A frame sync is eleven set bits: a byte of 0xff and the top three bits of the next. For
        // example, 0xfb & 0xe0 is 0xe0, so ff fb passes.
        EXPECT_TRUE(mpeg) << sound;
    }
}

}  // namespace

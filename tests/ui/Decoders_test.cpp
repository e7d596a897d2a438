// Pictures and fonts come from the decoders the backend installed: the desktop ones decode what
// they are given, and the caches report a missing or failing decoder once, naming the file.

#include "tests/ui/DrawingTestSupport.h"

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/services/Log.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace velk {
namespace {

using DecodersTest = DrawingTest;

// Fails every picture, counting how often it was asked.
class RefusingDecoder : public ImageDecoder {
public:
    // Keeps a reference to the caller's counter, which must therefore outlive the decoder.
    explicit RefusingDecoder(int& calls) : _calls(calls) {}
    bool decode(const unsigned char*, size_t, const std::string&, Bitmap&, std::string& error) override {
        ++_calls;
        // This text comes back in the cache's log line, where the test looks for it.
        error = "refused";
        return false;
    }

private:
    int& _calls;
};

TEST_F(DecodersTest, ThePictureDecoderGivesRgbaRowsFromTheTopAndRefusesWhatIsNoPicture) {
    // The top row is plain red and the bottom row has blue rising by 100 per column at half alpha.
    // Flipped rows, swapped channels or shifted columns would therefore each change the bytes
    // checked below.
    std::string path = writePicture("two.png", 3, 2, [](int x, int y) {
        return y == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, static_cast<uint8_t>(x * 100), 128);
    });
    std::vector<unsigned char> png = FileUtils::getInstance().getDataFromFile(path);
    SdlImageDecoder decoder;
    Bitmap bitmap;
    std::string error;
    ASSERT_TRUE(decoder.decode(png.data(), png.size(), path, bitmap, error)) << error;
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.height, 2);
    // Four bytes per pixel with no padding between rows: 3 x 2 x 4 = 24.
    ASSERT_EQ(bitmap.pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(bitmap.row(0), bitmap.row(0) + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Bytes 8 to 11 are the third pixel, x = 2, so blue is 2 x 100 = 200. It stays 200 beside an
    // alpha of 128, which shows that colours are not premultiplied.
    EXPECT_EQ(std::vector<uint8_t>(bitmap.row(1) + 8, bitmap.row(1) + 12),
              (std::vector<uint8_t>{0, 0, 200, 128}));

    const std::string garbage = "not a picture at all";
    struct Case {
        const unsigned char* data;
        size_t size;
    };
    // Covers bytes of no picture format, a PNG that ends inside its header chunk, and no data at
    // all.
    const Case refused[] = {{reinterpret_cast<const unsigned char*>(garbage.data()), garbage.size()},
                            {png.data(), 20},  // cut short
                            {nullptr, 0}};
    for (const Case& c : refused) {
        // Emptied each time, so every refusal has to supply its own message.
        error.clear();
        EXPECT_FALSE(decoder.decode(c.data, c.size, "bad.png", bitmap, error)) << c.size;
        EXPECT_FALSE(error.empty()) << c.size;
    }
}

TEST_F(DecodersTest, TheTextureCacheReportsAMissingOrFailingDecoderOnceNamingTheFile) {
    writePicture("dot.png", 2, 2, [](int, int) { return Color4B::WHITE; });
    TextureCache& cache = TextureCache::getInstance();
    LogCapture log;
    cache.setImageDecoder(nullptr);
    EXPECT_EQ(cache.addImage("dot.png"), nullptr);
    EXPECT_TRUE(log.contains("dot.png: cannot decode image: no picture decoder is installed"));

    int calls = 0;
    cache.setImageDecoder(std::make_unique<RefusingDecoder>(calls));
    // Forgets the failure remembered for dot.png under the missing decoder; otherwise the new
    // decoder might never be asked.
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("dot.png"), nullptr);
    EXPECT_EQ(cache.addImage("dot.png"), nullptr);
    EXPECT_EQ(calls, 1) << "a picture that failed is not decoded again";
    EXPECT_EQ(log.count("cannot decode image: refused"), 1u);

    // Replaces the refusing decoder before the counter it refers to goes out of scope, and the
    // cache is emptied again so the file gets a new try.
    cache.setImageDecoder(std::make_unique<SdlImageDecoder>());
    cache.removeAllTextures();
    Texture2D* dot = cache.addImage("dot.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getContentSize(), Size(2, 2));
}

TEST_F(DecodersTest, WithoutAFontRasteriserTextsHaveNoPictureAndSaySoOnce) {
    FontMap::getInstance().setRasterizer(nullptr);
    LogCapture log;
    // Two texts with different font names, so the single log line expected below is not merely one
    // per font.
    Text* first = Text::create("Level 1", "ARLRDBD_0.TTF", 24);
    Text* second = Text::create("Level 2", "", 24);
    EXPECT_EQ(first->getContentSize(), Size::ZERO);
    EXPECT_EQ(second->getContentSize(), Size::ZERO);
    EXPECT_EQ(log.count("no font rasteriser is installed"), 1u);

    FontMap::getInstance().setRasterizer(std::make_unique<SdlFontRasterizer>());
    // The text was made while no rasteriser was installed; changing its string makes it draw again
    // with the new one.
    second->setString("Level 3");
    EXPECT_GT(second->getContentSize().width, 40.0f);
}

TEST_F(DecodersTest, AnOutlineGrowsTheTextPictureOnEverySide) {
    Font* font = FontMap::getInstance().openFont("ARLRDBD_0.TTF", 24);
    ASSERT_NE(font, nullptr);
    TextStyle style;
    Bitmap plain, outlined;
    std::string error;
    ASSERT_TRUE(font->render("Gold 250", style, plain, error)) << error;
    style.outlineWidth = 3;
    style.outlineColor = Color4B(0, 0, 255, 255);
    ASSERT_TRUE(font->render("Gold 250", style, outlined, error)) << error;
    // An outline of 3 adds 3 pixels on each of two opposite sides, 6 in each direction.
    EXPECT_EQ(outlined.width, plain.width + 6);
    EXPECT_EQ(outlined.height, plain.height + 6);
    auto bluePixels = [](const Bitmap& b) {
        int n = 0;
        // Steps through the pixels four bytes at a time and counts those with little red, strong
        // blue and some alpha. White would fail on its red part.
        for (size_t i = 0; i + 3 < b.pixels.size(); i += 4)
            n += b.pixels[i] < 50 && b.pixels[i + 2] > 200 && b.pixels[i + 3] > 0;
        return n;
    };
    EXPECT_EQ(bluePixels(plain), 0);
    EXPECT_GT(bluePixels(outlined), 0) << "the outline shows around the glyphs";
    EXPECT_FALSE(font->render("", TextStyle(), plain, error)) << "nothing to draw";
}

}  // namespace
}  // namespace velk

/*
 * Runs particle systems from small property list documents through the engine and checks their
 * lifetime, their limits and what they draw. Most tests write a document into the test folder,
 * create a system from it, add it to the scene and step the engine; particle counts, scene
 * children, log lines or pixels then tell the result. Documents and particle seeds are shared
 * between systems, so a test that compares drawings resets them first. The last test reduces the
 * drawn vertices to a digest and compares it with fixed figures, which ties the order of random
 * draws down.
 */
#include "engine/assets/ParticleSystem.h"

#include "tests/ui/DrawingTestSupport.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Renderer.h"
#include "engine/services/Log.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velk {
namespace {

using ParticleSystemTest = DrawingTest;

// Emission lasts 0.2 s and a particle 0.3 s, so the last particle is gone about 0.5 s after the
// start. The step lengths in the tests below rest on this sum.
const char* kBurst = R"(<plist version="1.0"><dict>
  <key>duration</key><real>0.2</real>
  <key>emitRate</key><real>100</real>
  <key>life</key><real>0.3</real>
  <key>speed</key><real>50</real>
  <key>startColor</key><string>255,128,0,255</string>
</dict></plist>)";

TEST_F(ParticleSystemTest, AFiniteSystemRemovesItselfOnceItsLastParticleHasDied) {
    writeText("burst.plist", kBurst);
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    ASSERT_NE(burst, nullptr);
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    // The steps add up to 0.1, 0.3 and 0.7 s: during emission, after it but before the last death
    // near 0.5 s, and well after that. Changing the duration or life in the document means
    // choosing these anew.
    engine.stepSeconds(0.1f);
    EXPECT_GT(burst->getParticleCount(), 0u);
    engine.stepSeconds(0.2f);
    EXPECT_FALSE(burst->isActive()) << "emission is over";
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "particles still alive";
    engine.stepSeconds(0.4f);
    // Only the scene is asked here, since the system has taken itself out of it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveOrWithEndlessEmissionItStays) {
    writeText("burst.plist", kBurst);
    ParticleSystem* kept = ParticleSystem::create("burst.plist");
    scene->addChild(kept);
    ParticleSystem* endless = ParticleSystem::create("slow_dian.plist");
    ASSERT_NE(endless, nullptr);
    endless->setAutoRemoveOnFinish(true);
    scene->addChild(endless);
    // Three seconds is far beyond the burst's 0.5 s. One system stays because the flag was not
    // set, the other because its emission does not end although the flag is set.
    engine.stepSeconds(3.0f);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_TRUE(endless->isActive());
    EXPECT_GT(endless->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheContentPackSystemsLoadWithTheRightDurations) {
    struct Case {
        const char* file;
        bool finite;
    };
    const Case cases[] = {
        {"particles/fire.plist", true}, {"particles/shengji_2.plist", true}, {"slow_dian.plist", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ParticleDescription d;
        ASSERT_TRUE(ParticleSystem::readDescription(c.file, d));
        // A duration of zero or more is a finite one; a negative value stands for endless
        // emission.
        EXPECT_EQ(d.duration >= 0, c.finite);
        if (c.finite) {
            EXPECT_LE(d.duration, 0.6f);
        }
    }
}

// Regression: a huge rate in a document made one frame loop once per particle due.
TEST_F(ParticleSystemTest, AHugeEmissionRateIsHeldToTheParticleLimitWithinTheFrame) {
    writeText("flood.plist", R"(<plist><dict>
      <key>emitRate</key><real>1e30</real><key>maxCount</key><integer>50</integer>
      <key>life</key><real>1</real></dict></plist>)");
    ParticleSystem* flood = ParticleSystem::create("flood.plist");
    ASSERT_NE(flood, nullptr);
    scene->addChild(flood);
    engine.stepFrames(3);
    // The exact limit is expected, not just a bound: with so many particles due, the system must
    // be full.
    EXPECT_EQ(flood->getParticleCount(), 50u);
}

TEST_F(ParticleSystemTest, MissingAndDamagedDocumentsAnswerNullWithALogLine) {
    LogCapture log;
    EXPECT_EQ(ParticleSystem::create("particles/none.plist"), nullptr);
    EXPECT_TRUE(log.contains("particles/none.plist"));
    // The key has no value and the outer element is not closed, so the document fails as a whole
    // rather than in one number.
    writeText("broken.plist", "<plist><dict><key>life</key></dict>");
    log.clear();
    EXPECT_EQ(ParticleSystem::create("broken.plist"), nullptr);
    EXPECT_TRUE(log.contains("broken.plist"));
}

// Regression: a maxCount of 1e30 reached an int cast unchecked (stopping the clang build's
// run at the level map).
TEST_F(ParticleSystemTest, NumbersBeyondTheirRangeAreHeldWithALogLine) {
    // Five of the six numbers are out of range or not finite; the duration is good and shows that
    // its neighbours do not disturb it.
    writeText("wild.plist", R"(<plist><dict>
      <key>maxCount</key><real>1e30</real>
      <key>life</key><real>1e300</real>
      <key>startSize</key><integer>944444444</integer>
      <key>spinStart</key><real>nan</real>
      <key>emitRate</key><real>-5</real>
      <key>duration</key><real>2</real>
    </dict></plist>)");
    LogCapture log;
    ParticleDescription d;
    ASSERT_TRUE(ParticleSystem::readDescription("wild.plist", d));
    // Each value is held at the nearest end of its range: 1e30 becomes 10000, 1e300 becomes 3600
    // and -5 becomes 0. Not-a-number has no nearest end and reads as 0. The document still loads.
    EXPECT_EQ(d.maxCount, 10000);
    EXPECT_EQ(d.life, 3600.0f);
    EXPECT_EQ(d.startSize, 100000.0f);
    EXPECT_EQ(d.spinStart, 0.0f);
    EXPECT_EQ(d.emitRate, 0.0f);
    EXPECT_EQ(d.duration, 2.0f);
    // The whole message is compared, including how the number is printed, so rewording the log
    // line means changing this text.
    EXPECT_TRUE(log.contains("wild.plist: \"maxCount\" 1e+30 is outside 0..10000; read as 10000"));
    EXPECT_TRUE(log.contains("wild.plist: \"spinStart\" is not a finite number"));
    EXPECT_EQ(log.count("wild.plist"), 5u) << "one line per number out of range";
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWhereTheEmitterIs) {
    writeText("steady.plist", R"(<plist><dict>
      <key>emitRate</key><real>200</real><key>life</key><real>5</real><key>speed</key><real>0</real>
      <key>startSize</key><real>80</real><key>texture</key><string>shape:rect</string>
      <key>startColor</key><string>0,255,0,255</string></dict></plist>)");
    ParticleSystem* steady = ParticleSystem::create("steady.plist");
    steady->setPosition(200, 300);
    scene->addChild(steady);
    engine.stepFrames(5);
    OffscreenRenderer picture(180, 320);
    drawScene(picture);
    // The picture is a quarter of the 720 x 1280 view, so the emitter at (200, 300) lands at
    // column 50, 75 rows above the bottom. With speed 0 the particles stay there, and column 130,
    // world x 520, must stay black.
    EXPECT_TRUE(near(picture.getPixel(50, 320 - 75), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(picture.getPixel(130, 320 - 75), Color4B(0, 0, 0, 255)));
}

TEST_F(ParticleSystemTest, ADocumentIsReadOnceAndAFreshEngineDrawsTheSameParticles) {
    const char* kSpray = R"(<plist><dict>
      <key>emitRate</key><real>300</real><key>life</key><real>5</real><key>speed</key><real>40</real>
      <key>speedVariance</key><real>40</real><key>angleVariance</key><real>180</real>
      <key>startSize</key><real>6</real><key>texture</key><string>shape:rect</string></dict></plist>)";
    const std::string path = writeText("spray.plist", kSpray);
    const std::vector<std::string> paths = FileUtils::getInstance().getSearchPaths();
    // Draws one fresh system and returns every second pixel of every second row. An empty result
    // means that the document did not load; the callers check for it, because two empty results
    // would compare equal. The system is removed after drawing so that the next call shows its own
    // particles alone.
    auto spray = [this] {
        ParticleSystem* system = ParticleSystem::create("spray.plist");
        if (system == nullptr) return std::vector<Color4B>();
        system->setPosition(90, 160);
        scene->addChild(system);
        engine.stepFrames(20);
        OffscreenRenderer picture(180, 320);
        drawScene(picture);
        system->removeFromParent();
        std::vector<Color4B> pixels;
        for (int y = 0; y < 320; y += 2) {
            for (int x = 0; x < 180; x += 2) pixels.push_back(picture.getPixel(x, y));
        }
        return pixels;
    };
    const std::vector<Color4B> first = spray();
    ASSERT_FALSE(first.empty());
    // Kept once read: the file is no longer needed, and a later system draws its own particles.
    std::filesystem::remove(path);
    const std::vector<Color4B> second = spray();
    ASSERT_FALSE(second.empty());
    // Both systems come from the same document and run for the same 20 frames, so only their
    // random sequences can make the pictures differ.
    EXPECT_NE(first, second);
    // A fresh engine forgets the document and starts the seeds again.
    HeadlessEngine::resetServices();
    // The reset also drops the search paths, without which the test folder would not be looked in;
    // they are set again after each reset.
    FileUtils::getInstance().setSearchPaths(paths);
    // The file was deleted above, so a null here shows that the kept document is really gone.
    EXPECT_EQ(ParticleSystem::create("spray.plist"), nullptr);
    writeText("spray.plist", kSpray);
    // A document that could not be read is not read again either, until the next reset.
    EXPECT_EQ(ParticleSystem::create("spray.plist"), nullptr);
    HeadlessEngine::resetServices();
    FileUtils::getInstance().setSearchPaths(paths);
    // This holds only if seeds start from the same point after a reset and each system takes them
    // in order of creation.
    EXPECT_EQ(spray(), first);
}

// Every vertex a system draws, summed up: positions to a hundredth of a pixel, colours exact.
class VertexDigest : public Renderer {
public:
    Rect getViewRect() const override { return Rect(0, 0, 720, 1280); }
    // Quads and clips are ignored; only triangles enter the digest. Were particles drawn some
    // other way, the vertex count would give it away.
    void drawTexturedQuad(const Texture2D&, const Rect&, const Rect&, const AffineTransform&, const Color4B&,
                          bool, bool, BlendMode) override {}
    void drawTriangles(const Texture2D*, const RenderVertex* vertices, int count, const AffineTransform&,
                       BlendMode) override {
        for (int i = 0; i < count; ++i) {
            const RenderVertex& v = vertices[i];
            // Rounding to hundredths absorbs tiny differences in floating point arithmetic:
            // 12.3449 becomes 1234. Colours are whole numbers and are packed with red in the
            // lowest byte.
            mix(std::lround(v.position.x * 100.0f));
            mix(std::lround(v.position.y * 100.0f));
            mix(v.color.r | v.color.g << 8 | v.color.b << 16 | v.color.a << 24);
        }
        vertexCount += count;
    }
    void drawSolidQuad(const Rect&, const AffineTransform&, const Color4B&) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}

    uint64_t digest = 1469598103934665603ull;
    int vertexCount = 0;

private:
    // Each value is folded into all that came before, so the order of vertices counts as well as
    // their content. The multiplier is odd, which makes the step reversible: one changed value in
    // an otherwise equal sequence always changes the result. The expected figures depend on both
    // constants.
    void mix(long value) { digest = (digest ^ static_cast<uint64_t>(value)) * 1099511628211ull; }
};

// Particles are part of what a replay shows: the same draws in every run, with either build and
// any standard library. The figures below are those draws; a change to how particles are drawn
// from their sequences shows here.
TEST_F(ParticleSystemTest, ParticleDrawsAreTheSameInEveryRun) {
    // The variances make life, speed, angle, place, sizes and colours depend on random draws, so a
    // change in the order of those draws moves the digest. Emission would give about 130 x 0.3 =
    // 39 particles, just under the limit of 40.
    writeText("golden.plist", R"(<plist><dict>
      <key>duration</key><real>0.3</real><key>emitRate</key><real>130</real>
      <key>maxCount</key><integer>40</integer><key>life</key><real>0.45</real>
      <key>lifeVariance</key><real>0.15</real><key>speed</key><real>150</real>
      <key>speedVariance</key><real>60</real><key>angleVariance</key><real>180</real>
      <key>gravityY</key><real>160</real><key>spreadX</key><real>12</real><key>spreadY</key><real>12</real>
      <key>startSize</key><real>40</real><key>startSizeVariance</key><real>10</real>
      <key>endSize</key><real>6</real><key>endSizeVariance</key><real>2</real>
      <key>spinStart</key><real>0</real><key>spinEnd</key><real>270</real>
      <key>startColor</key><string>255,200,70,255</string>
      <key>startColorVariance</key><string>0,30,30,0</string>
      <key>endColor</key><string>230,50,10,0</string></dict></plist>)");
    struct Case {
        int frames;
        int vertices;
        uint64_t digest;
    };
    // Frames are counted from the start of a run, so the loop steps 1, then 5, then 14 more.
    const Case cases[] = {{1, 24, 15433431769679825654ull},
                          {6, 156, 16349467890955496763ull},
                          {20, 450, 8517797908095609085ull}};
    for (int run = 0; run < 2; ++run) {
        // Without this the second run would go on with later seeds and miss the figures of the
        // first.
        ParticleSystem::resetSeeds();
        ParticleSystem* first = ParticleSystem::create("golden.plist");
        ParticleSystem* second = ParticleSystem::create("golden.plist");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        scene->addChild(first);
        scene->addChild(second);
        int stepped = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "run " << run << ", frame " << c.frames);
            engine.stepFrames(c.frames - stepped);
            stepped = c.frames;
            VertexDigest drawn;
            // The systems are drawn directly, not through the scene, so nothing else gets in. Both
            // go into one digest, in the order of their creation, and each checkpoint starts a new
            // one.
            first->draw(drawn, DrawState());
            second->draw(drawn, DrawState());
            EXPECT_EQ(drawn.vertexCount, c.vertices);
            EXPECT_EQ(drawn.digest, c.digest);
        }
        // The next run must step only its own two systems.
        first->removeFromParent();
        second->removeFromParent();
    }
}

}  // namespace
}  // namespace velk

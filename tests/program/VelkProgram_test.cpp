// The game program run the way a player starts it, from a shell: what it prints and how it ends.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// code stays -1 when the command could not be started or did not exit normally. Exit codes run
// from 0 to 255, so -1 cannot be taken for one.
struct Outcome {
    int code = -1;
    std::string output;  // standard output and error together
    // Wall time from before the shell starts until it has ended, so it includes the shell's own
    // start.
    double seconds = 0.0;
};

// Puts text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'. Spaces, dollar signs and the like reach the
// program unchanged.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class VelkProgramTest : public ::testing::Test {
protected:
    VelkProgramTest() {
        // The process id keeps test programs that run side by side apart, and the test name does
        // the same for the tests within one of them.
        folder =
            fs::temp_directory_path() / ("velk-program-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    ~VelkProgramTest() override {
        // With an error code remove_all() reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs the program in the test's folder, with its home there too, so a window run never
    // opens the profile of whoever runs the tests; `environment` is words for env(1).
    Outcome run(const std::vector<std::string>& arguments, const std::string& environment = "") const {
        // The order of the words matters. cd comes first so that relative paths start in the
        // test's folder; env takes its -u options before the assignments; HOME comes after
        // environment and so wins over a HOME given there. environment is left unquoted so that
        // the shell splits it into words, which means a value in it must hold no spaces.
        std::string command = "cd " + quoted(folder.string()) + " && env -u XDG_DATA_HOME " + environment +
                              " HOME=" + quoted(folder.string()) + " " + quoted(VELK_PROGRAM);
        for (const std::string& a : arguments) command += " " + quoted(a);
        // popen() carries standard output only, so the error stream is joined to it here.
        command += " 2>&1";
        Outcome result;
        const auto started = std::chrono::steady_clock::now();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
        // The loop above has read to the end of the output first; closing the pipe earlier could
        // break a program that is still writing. pclose() then waits for the shell and returns its
        // wait status, which the next lines decode.
        const int status = ::pclose(pipe);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // Returns the file's bytes unchanged, or an empty string if it cannot be opened, so callers
    // must check for empty before they compare two files.
    std::string read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Created by the constructor and removed with its contents by the destructor. run() uses it
    // both as working folder and as home.
    fs::path folder;
};

// Counts newlines, so text after the last newline is not counted: "a\nb" gives 1.
size_t lines(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

// The folders the suite runs on (its environment, else the build's own).
std::string folderFrom(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    return value != nullptr && value[0] != '\0' ? value : fallback;
}
const std::string kContentDir = folderFrom("VELK_CONTENT_DIR", VELK_SOURCE_CONTENT_DIR);
const std::string kGeneratedDir = folderFrom("VELK_GENERATED_CONTENT_DIR", VELK_BUILD_CONTENT_DIR);

TEST_F(VelkProgramTest, HelpPrintsTheUsageAndEndsWell) {
    Outcome r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output.rfind("Usage: velk", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("Exit codes"), std::string::npos);
}

TEST_F(VelkProgramTest, BadArgumentsEndWithOneLineAndCodeTwo) {
    // says is the entire output here, newline included, so one extra line of logging fails the
    // case. Level 181 is the first number past the last level, 180.
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "velk: unknown option --bogus (velk --help lists the options)\n"},
        {{"--autoplay", "--showcase"},
         "velk: --autoplay cannot be used with --showcase (velk --help lists the options)\n"},
        {{"--headless", "--level", "181"}, "velk: there is no level 181; the levels run from 1 to 180\n"},
        {{"--level", "9999"}, "velk: there is no level 9999; the levels run from 1 to 180\n"},
    };
    for (const auto& c : cases) {
        // Without a display: bad arguments are told before the missing display.
        Outcome r = run(c.arguments, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_EQ(r.output, c.says);
    }
}

TEST_F(VelkProgramTest, WithoutADisplayAWindowRunStopsAtOnceAndPointsToHeadless) {
    Outcome r = run({"--level", "1"}, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 1);
    // A generous limit for stopping at once; it catches a run that goes on waiting for a display.
    EXPECT_LT(r.seconds, 10.0);
    EXPECT_EQ(r.output.rfind("velk: no display", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_EQ(lines(r.output), 1u) << r.output;
}

TEST_F(VelkProgramTest, AMissingContentPackIsOneMessageNamingTheFolderAndItsVariable) {
    fs::create_directories(folder / "empty");
    const std::string empty = (folder / "empty").string();
    const std::string environments[] = {
        "VELK_CONTENT_DIR=" + empty,
        "VELK_CONTENT_DIR= VELK_GENERATED_CONTENT_DIR=" + empty,
        "VELK_CONTENT_DIR=" + empty + " VELK_GENERATED_CONTENT_DIR=" + empty,
    };
    for (const std::string& environment : environments) {
        Outcome r = run({"--headless", "--frames", "30"}, environment);
        EXPECT_EQ(r.code, 1) << environment;
        EXPECT_EQ(lines(r.output), 1u) << r.output;
        EXPECT_EQ(r.output.rfind("velk: the content pack is missing or incomplete: csv/", 0), 0u) << r.output;
        // Only the second environment contains the text "DIR= ". The other two set
        // VELK_CONTENT_DIR to the empty folder, so there the message must quote that folder's
        // path.
        EXPECT_NE(r.output.find("VELK_CONTENT_DIR (\"" +
                                (environment.find("DIR= ") != std::string::npos ? "" : empty) + "\""),
                  std::string::npos)
            << r.output;
    }
}

TEST_F(VelkProgramTest, ContentFoldersGivenRelativeToTheWorkingFolderWork) {
    // The paths are worked out from the test's folder because run() changes into it before the
    // program starts.
    const std::string content = fs::relative(kContentDir, folder).string();
    const std::string generated = fs::relative(kGeneratedDir, folder).string();
    ASSERT_FALSE(content.empty());
    Outcome r = run({"--headless", "--level", "1", "--frames", "200"},
                    "VELK_CONTENT_DIR=" + content + " VELK_GENERATED_CONTENT_DIR=" + generated);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, "");
}

TEST_F(VelkProgramTest, LaunchesWithoutASeedDifferAndLaunchesWithTheSameSeedRepeat) {
    // Plays level 1 for 240 frames and returns the bytes of the screenshot. The expectation inside
    // does not stop the test, so after a failed run the result may be empty.
    auto shot = [this](const std::string& file, const std::vector<std::string>& seed) {
        std::vector<std::string> arguments{"--headless", "--level",      "1", "--frames",
                                           "240",        "--screenshot", file};
        arguments.insert(arguments.end(), seed.begin(), seed.end());
        Outcome r = run(arguments);
        EXPECT_EQ(r.code, 0) << r.output;
        return read(file);
    };
    const std::string seededA = shot("a.png", {"--seed", "5"});
    const std::string seededB = shot("b.png", {"--seed", "5"});
    // Two missing pictures would both read as empty and pass as equal, so one is checked before
    // the comparison.
    ASSERT_FALSE(seededA.empty());
    EXPECT_EQ(seededA, seededB);
    // These two runs get the same arguments apart from the file name, so a difference between the
    // pictures has to come from the program itself.
    const std::string clockA = shot("c.png", {});
    const std::string clockB = shot("d.png", {});
    ASSERT_FALSE(clockA.empty());
    EXPECT_NE(clockA, clockB);
}

}  // namespace

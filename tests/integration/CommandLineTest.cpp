// The vistrel-host program as a user runs it: its messages and exit codes on bad input, a sound file
// through the built bundle and back bit for bit, and the state commands.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/integration/BundleFixture.h"
#include "tools/vistrel-host/HexDump.h"
#include "tools/vistrel-host/WindowPicture.h"

// POSIX leaves this declaration to the program. CommandLine::run copies the entries and edits the
// copy, so the test process keeps its own environment.
extern char** environ;

namespace fs = std::filesystem;
using namespace vistrel;

namespace {

// What one run left behind. The exit code stays -1 when the program did not start or was ended by
// a signal, so it matches none of the codes the tests expect.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Reads the whole file with its bytes unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string readText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Gives each test a new folder for its inputs, its results and the caught output, and removes it
// with everything in it afterwards.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/vistrel-host-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with `args` (no shell), its output caught in files; `home` replaces HOME;
  // `display` replaces DISPLAY, and "-" leaves it out, as on a machine without an X server.
  Outcome run(const std::vector<std::string>& args, const std::string& home = "",
              const std::string& display = "") {
    // Files rather than pipes: nobody has to read while the program runs, so it cannot block on a
    // full pipe while waitpid waits for it. Each run overwrites both files, which is why their
    // text is copied into the Outcome before returning.
    const fs::path out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are opened in the child only. O_TRUNC matters when a test runs the
    // program more than once: a shorter output would otherwise keep the tail of the longer one
    // before it.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // The first word is the program itself, as argv[0] is by convention.
    std::vector<std::string> words{VISTREL_HOST_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so words must be complete before this point
    // and stay unchanged until the program is spawned. The same holds for envp and env below.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    // The inherited entry of a replaced variable is dropped before the new one is added; with both
    // present, which one the program sees would depend on its lookup. The equals sign belongs to
    // the compared prefix, so a variable whose name merely begins with HOME is kept.
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      if (!home.empty() && entry.rfind("HOME=", 0) == 0) continue;
      if (!display.empty() && entry.rfind("DISPLAY=", 0) == 0) continue;
      env.emplace_back(*e);
    }
    if (!home.empty()) env.push_back("HOME=" + home);
    // With "-" the loop above has already dropped DISPLAY and nothing is added here, so the
    // program sees it as unset rather than empty.
    if (!display.empty() && display != "-") env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    Outcome result;
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not search PATH. The pid means
    // something only when it returns 0.
    const int spawned = posix_spawn(&pid, VISTREL_HOST_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    int status = 0;
    // The order of the conditions matters: after a failed spawn pid is still 0, and waitpid(0)
    // would wait for any child in the process group. WEXITSTATUS is valid only once WIFEXITED
    // holds.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      result.exitCode = WEXITSTATUS(status);
    result.out = readText(out);
    result.err = readText(err);
    return result;
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

// ---- Errors ----

struct ErrorCase {
  std::string name;
  std::vector<std::string> args;  // "@" stands for the test's folder
  // In the table below, 2 goes with mistakes in the command line itself and 1 with failures met
  // while carrying out a well-formed command.
  int exitCode;
  std::string message;       // the start of standard error's first line, "@" as above
  bool noHome = false;       // HOME points at the empty test folder
  const char* display = "";  // for DISPLAY: "-" not set, "" as the tests have it
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Messages are compared as prefixes, so an entry ending in a colon and a space leaves the reason
// after it open. BUNDLE in the arguments becomes the path of the built bundle. The cases with exit
// code 2 name files the test does not create, such as a.wav, and still expect the complaint about
// the arguments.
const ErrorCase kErrors[] = {
    {"MissingBundle", {"info", "--bundle", "@/Nope.vst3"}, 1, "vistrel-host: no VST3 bundle at @/Nope.vst3"},
    {"MissingDefaultBundle",
     {"state", "show"},
     1,
     "vistrel-host: no VST3 bundle at @/.vst3/Vistrel.vst3",
     true},
    {"UnreadableInput",
     {"process", "--in", "@/none.wav", "--out", "@/out.wav", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: cannot read @/none.wav: "},
    {"ThreeChannels",
     {"process", "--in", "@/three.wav", "--out", "@/out.wav", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: @/three.wav has 3 channels; the plug-in takes one or two"},
    {"DamagedStateFile",
     {"state", "load", "@/bad.state", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: the plug-in refused the state in @/bad.state (kResultFalse)"},
    {"UnreadableStateFile",
     {"state", "load", "@/none.state", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: cannot read @/none.state"},
    {"BadSampleSize",
     {"process", "--in", "a.wav", "--out", "b.wav", "--bits", "48"},
     2,
     "vistrel-host: --bits takes 32 or 64"},
    {"BadBlockSize",
     {"process", "--in", "a.wav", "--out", "b.wav", "--block", "0"},
     2,
     "vistrel-host: --block takes a whole number from 1 to 65536, not \"0\""},
    {"NoOutput", {"process", "--in", "a.wav"}, 2, "vistrel-host: process needs --in and --out"},
    {"UnknownCommand", {"play"}, 2, "vistrel-host: unknown command play"},
    {"DemoMissingBundle",
     {"demo", "--bundle", "@/Nope.vst3"},
     1,
     "vistrel-host: no VST3 bundle at @/Nope.vst3"},
    {"DemoUnreadableInput",
     {"demo", "--in", "@/none.wav", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: cannot read @/none.wav: "},
    {"DemoInputNotAudio",
     {"demo", "--in", "@/bad.state", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: cannot read @/bad.state: "},
    {"DemoThreeChannels",
     {"demo", "--in", "@/three.wav", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: @/three.wav has 3 channels; the demo plays mono or stereo files"},
    {"DemoFolderUnderAFile",
     {"demo", "--out", "@/three.wav/pictures", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: cannot make the picture folder @/three.wav/pictures"},
    {"DemoFolderIsAFile",
     {"demo", "--out", "@/three.wav", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: cannot make the picture folder @/three.wav"},
    {"DemoWindowWithoutDisplay",
     {"demo", "--window", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: --window needs a running X server, and DISPLAY is not set",
     false,
     "-"},
    {"DemoWindowWithoutServer",
     {"demo", "--window", "--bundle", "BUNDLE"},
     1,
     "vistrel-host: --window cannot open the X display :4711",
     false,
     ":4711"},
    {"DemoTakesNoPositionalFile", {"demo", "in.wav"}, 2, "vistrel-host: demo takes its file as --in"},
};

// Fills in the placeholders of a table entry: with the folder /tmp/x, "@/out.wav" becomes
// "/tmp/x/out.wav". "@" is replaced first, so an "@" inside the bundle's own path is left as it
// is.
std::string substitute(std::string text, const fs::path& dir) {
  for (auto [from, to] :
       {std::pair<std::string, std::string>{"@", dir.string()}, {"BUNDLE", test::builtBundle()}}) {
    // The search goes on behind the inserted text. Starting again at the same place would never
    // end if the replacement contained the placeholder.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

class CommandLineError : public CommandLine, public ::testing::WithParamInterface<ErrorCase> {};

// Both faulty inputs are made for every case, whether it uses them or not, so the table needs no
// set-up of its own.
TEST_P(CommandLineError, SaysWhatIsWrongAndExitsNonZero) {
  const ErrorCase& c = GetParam();
  // No frames are written: closing the file leaves a valid WAV header that declares three
  // channels, which is all the channel check needs.
  SF_INFO three{0, 44100, 3, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
  sf_close(sf_open(path("three.wav").c_str(), SFM_WRITE, &three));
  // Serves both as a damaged state and as a file that is not audio. As MessagePack its first byte,
  // 0x62, is a small integer and not a map. The temporary stream closes at the end of the
  // statement, so the bytes are in the file before the program starts.
  std::ofstream(path("bad.state")) << "bad";

  std::vector<std::string> args;
  for (const auto& a : c.args) args.push_back(substitute(a, dir));
  const Outcome result = run(args, c.noHome ? dir.string() : "", c.display);
  EXPECT_EQ(result.exitCode, c.exitCode);
  const std::string expected = substitute(c.message, dir);
  // An output shorter than the expected text is compared whole and fails; substr does not throw
  // for a length beyond the end.
  EXPECT_EQ(result.err.substr(0, expected.size()), expected) << result.err;
  // A refused command must not leave an output file behind.
  EXPECT_FALSE(fs::exists(dir / "out.wav"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineError, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// ---- A sound file through the plug-in ----

struct FileCase {
  std::string name;
  int format;
  int channels;
  // This and the block size are kept as text because they go onto the command line unchanged.
  std::string bits;
  std::string block;
  bool bypass;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// The 16-bit and 24-bit files run at 32 bits because a float's 24-bit significand holds each of
// their samples exactly; 32-bit integers and doubles need the 64-bit path. The block sizes divide
// the 1001 frames differently: 143 full blocks of 7, single frames, 511 and then 490, 512 and then
// 489, and a block of 4096 that is larger than the file.
const FileCase kFiles[] = {
    {"Pcm16StereoAt32BitsIn7FrameBlocks", SF_FORMAT_PCM_16, 2, "32", "7", false},
    {"Pcm24StereoAt32BitsFrameByFrameBypassed", SF_FORMAT_PCM_24, 2, "32", "1", true},
    {"Pcm32StereoAt64Bits", SF_FORMAT_PCM_32, 2, "64", "511", false},
    {"FloatMonoAt64Bits", SF_FORMAT_FLOAT, 1, "64", "4096", false},
    {"DoubleStereoAt64BitsBypassed", SF_FORMAT_DOUBLE, 2, "64", "512", true},
};

constexpr sf_count_t kFileFrames = 1001;

// The samples as the file holds them: integers for integer formats, the values for float formats.
struct Samples {
  SF_INFO info{};
  std::vector<int> integers;
  std::vector<double> reals;
};

// Exact equality without tolerance, the format included, so a file rewritten with another sample
// type fails even if its values agree. Two results of failed reads can compare equal, so the
// caller must first make sure that one of them was read.
bool sameSamples(const Samples& a, const Samples& b) {
  return a.info.frames == b.info.frames && a.info.samplerate == b.info.samplerate &&
         a.info.channels == b.info.channels && a.info.format == b.info.format && a.integers == b.integers &&
         a.reals == b.reals;
}

// The mask removes the container bits: a format read from a file also carries SF_FORMAT_WAV, which
// would defeat a plain comparison.
bool isReal(int format) {
  return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT || (format & SF_FORMAT_SUBMASK) == SF_FORMAT_DOUBLE;
}

Samples readSamples(const std::string& file) {
  Samples s;
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &s.info);
  // Both vectors stay empty here, so the result cannot equal that of a file with samples.
  if (!f) return s;
  if (isReal(s.info.format)) {
    // A frame holds one sample per channel, interleaved, so 1001 stereo frames need room for 2002
    // values.
    s.reals.resize(s.info.frames * s.info.channels);
    sf_readf_double(f, s.reals.data(), s.info.frames);
  } else {
    // libsndfile places narrower integers in the upper bits of an int: a 16-bit sample of 1 reads
    // as 65536. Nothing is lost, so equal integers mean equal samples in the file.
    s.integers.resize(s.info.frames * s.info.channels);
    sf_readf_int(f, s.integers.data(), s.info.frames);
  }
  sf_close(f);
  return s;
}

// Writes kFileFrames frames of noise. For 16-bit and 24-bit files libsndfile keeps only the upper
// bits of each int, so the test compares the output with this file read back, not with the values
// generated here.
void writeRandomFile(const std::string& file, const FileCase& c) {
  SF_INFO info{0, 48000, c.channels, SF_FORMAT_WAV | c.format, 0, 0};
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // A fixed seed makes the same file in every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  const auto count = static_cast<std::size_t>(kFileFrames * c.channels);
  if (isReal(c.format)) {
    std::uniform_real_distribution<double> spread(-1.5, 1.5);  // beyond full scale too: no clipping
    std::vector<double> samples(count);
    for (auto& s : samples)
      s = c.format == SF_FORMAT_FLOAT ? static_cast<float>(spread(random)) : spread(random);
    sf_writef_double(f, samples.data(), kFileFrames);
  } else {
    std::vector<int> samples(count);
    for (auto& s : samples) s = static_cast<int>(random());
    // Both ends of the range are sure to occur, in the left and right sample of the first frame,
    // as the integer files in the table are stereo. A sign change or a scale that is not exact
    // shows up here first.
    samples[0] = INT32_MIN;
    samples[1] = INT32_MAX;
    sf_writef_int(f, samples.data(), kFileFrames);
  }
  // Closing completes the lengths in the WAV header, so it has to happen before the program reads
  // the file.
  sf_close(f);
}

class CommandLineFile : public CommandLine, public ::testing::WithParamInterface<FileCase> {};

TEST_P(CommandLineFile, ProcessGivesBackTheFileBitForBit) {
  const FileCase& c = GetParam();
  writeRandomFile(path("in.wav"), c);
  std::vector<std::string> args{"process",          "--in", path("in.wav"), "--out", path("out.wav"),
                                "--bits",           c.bits, "--block",      c.block, "--bundle",
                                test::builtBundle()};
  if (c.bypass) args.push_back("--bypass");
  const Outcome result = run(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The program counts frames, not samples: a stereo file must not be reported as 2002.
  EXPECT_NE(result.out.find("processed 1001 frames"), std::string::npos) << result.out;

  const Samples in = readSamples(path("in.wav"));
  // Proves that the input was written and read. A failed assertion in writeRandomFile leaves only
  // that function, and two unreadable files could pass as equal below.
  ASSERT_EQ(in.info.frames, kFileFrames);
  EXPECT_TRUE(sameSamples(readSamples(path("out.wav")), in));
}

INSTANTIATE_TEST_SUITE_P(Files, CommandLineFile, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// ---- State ----

TEST_F(CommandLine, StateSavesShowsAndLoadsThePlugInsChunk) {
  const std::string bundle = test::builtBundle();
  // Each run is a process with a plug-in instance of its own, so both this save and the show below
  // see the default state; nothing carries over between them.
  const Outcome saved = run({"state", "save", path("default.state"), "--bundle", bundle});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const std::string file = readText(dir / "default.state");
  // The conversion to unsigned bytes matters where char is signed: the first byte, 0x88, is -120
  // as a char and becomes 136 again.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), test::kDefaultState);

  const Outcome shown = run({"state", "show", "--bundle", bundle});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  // The 125 bytes are the 121 of the settings map and the 4 of the bypass word.
  EXPECT_EQ(shown.out, host::hexDump(test::kDefaultState) + "125 bytes\n");
  // The check above takes its expectation from hexDump itself, so this literal line is what pins
  // down the layout of the dump.
  EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')),
            "0000  88 a7 63 68 61 6e 6e 65 6c 00 b6 65 6e 76 65 6c");

  // The bypass is on here, so a load that restored only the settings would fail too.
  // nlohmann::json writes its keys in alphabetical order, the order of the default state, which
  // lets the chunk be compared byte for byte.
  const auto other = test::stateOf(test::otherSettings(), test::bypassWord(true));
  std::ofstream(path("other.state"), std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
  const Outcome loaded = run({"state", "load", path("other.state"), "--bundle", bundle});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  // The dump must show the loaded chunk, not the defaults; other text may stand around it.
  EXPECT_NE(loaded.out.find(host::hexDump(other)), std::string::npos) << loaded.out;
}

// ---- The demo ----

TEST_F(CommandLine, DemoPlaysAFileBitExactAndLeavesAPictureOfEveryView) {
  // A second and a half of a 16-bit stereo file at 48 kHz: no built-in signal, a rate of its own.
  SF_INFO info{0, 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
  SNDFILE* file = sf_open(path("in.wav").c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  std::vector<short> samples;
  for (int i = 0; i < 72000; ++i) {
    // Left is a steady 120 Hz sine with a period of 400 frames, well below the 16-bit limit of
    // 32767.
    samples.push_back(static_cast<short>(12000 * std::sin(i * 2 * M_PI * 120 / 48000)));
    // Right alternates every 4800 frames, a tenth of a second, between silence and a 480 Hz sine:
    // frames 0 to 4799 are silent and 4800 to 9599 sound.
    samples.push_back(static_cast<short>((i / 4800) % 2 ? 20000 * std::sin(i * 2 * M_PI * 480 / 48000) : 0));
  }
  sf_writef_short(file, samples.data(), 72000);
  sf_close(file);

  // Without DISPLAY as on a bare machine; the demo's own Xvfb keeps it apart from other window tests.
  const Outcome result = run(
      {"demo", "--in", path("in.wav"), "--out", path("pictures"), "--bundle", test::builtBundle()}, "", "-");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  // Takes the output from the last verdict on. If there is none, substr throws and the test fails.
  const std::string lastLine = result.out.substr(result.out.rfind("verdict:"));
  EXPECT_EQ(lastLine.rfind("verdict: PASS: ", 0), 0u) << result.out;
  EXPECT_NE(lastLine.find("came back bit-identical at 32 bits"), std::string::npos) << lastLine;
  EXPECT_NE(result.out.find("pictures: " + path("pictures")), std::string::npos) << result.out;

  struct Expected {
    const char* file;
    int width, height;
  };
  // The scaled picture has one and a half times the size of the others: 832 by 464 becomes 1248 by
  // 696.
  const Expected pictures[] = {
      {"envelope.png", 832, 464},    {"frozen.png", 832, 464},     {"about.png", 832, 464},
      {"waveform.png", 832, 464},    {"theme-blue.png", 832, 464}, {"theme-orange.png", 832, 464},
      {"theme-green.png", 832, 464}, {"theme-pink.png", 832, 464}, {"scale-150.png", 1248, 696}};
  // The top 40 rows of each theme picture, 40 times 832 or 33280 pixels, gathered for the
  // comparison after the loop.
  std::vector<std::vector<std::uint32_t>> themes;
  for (const Expected& e : pictures) {
    SCOPED_TRACE(e.file);
    const fs::path picture = dir / "pictures" / e.file;
    // Stops before readPNG is given a file that does not exist; the trace above adds the picture's
    // name to the failure.
    ASSERT_TRUE(fs::exists(picture));
    const host::WindowPixels pixels = host::readPNG(picture);
    EXPECT_EQ(pixels.width, e.width);
    EXPECT_EQ(pixels.height, e.height);
    // A window filled with a single colour has one distinct colour, so this tells a drawn view
    // from an empty one.
    EXPECT_GE(pixels.distinctColours(), 64) << "blank";
    // The title bar shows no signal, so its colours differ between themes and nothing else.
    if (std::string(e.file).rfind("theme-", 0) == 0)
      themes.emplace_back(pixels.rgb.begin(), pixels.rgb.begin() + 40 * pixels.width);
  }
  // Compares each pair once, six for the four themes, so a theme that fell back to the look of
  // another is found whichever two are involved.
  for (std::size_t a = 0; a < themes.size(); ++a)
    for (std::size_t b = a + 1; b < themes.size(); ++b)
      EXPECT_NE(themes[a], themes[b]) << "the title bars of themes " << a << " and " << b << " are alike";
}

}  // namespace

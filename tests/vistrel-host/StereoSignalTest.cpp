// The demo's audio: the built-in signal's shape and the sound files it reads or refuses.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/StereoSignal.h"

namespace fs = std::filesystem;
using namespace vistrel::host;

namespace {

// Gives each test its own directory for sound files, and turns a refused file into its message.
class SignalFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vistrel-signal-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // A WAV file of `channels` interleaved channels, frame i of channel c holding `value(i, c)`.
  // Integer formats are written as integers: libsndfile's own scaling of doubles is not exact.
  fs::path writeWav(const std::string& name, int channels, int format, int frames,
                    double (*value)(int, int)) {
    const fs::path path = dir / name;
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a path.
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<double> samples;
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) samples.push_back(value(i, c));
    if (format == SF_FORMAT_FLOAT || format == SF_FORMAT_DOUBLE) {
      sf_writef_double(file, samples.data(), frames);
    } else {
      std::vector<int> whole;
      // The int interface of libsndfile uses the full 32-bit range for every integer format, so
      // 1.0 corresponds to 2^31. For example -100/128 becomes -1677721600, which is -25600 *
      // 65536, so a 16-bit file keeps it without loss. Values must stay below 1.0, as 2^31 does
      // not fit in an int.
      for (double s : samples) whole.push_back(static_cast<int>(std::lrint(s * 2147483648.0)));
      sf_writef_int(file, whole.data(), frames);
    }
    // Closing completes the header and flushes the data, which must happen before a test reads the
    // file back.
    sf_close(file);
    return path;
  }

  std::string refusal(const fs::path& path) {
    try {
      readStereoSignal(path);
    } catch (const HostError& error) {
      return error.what();
    }
    // Stands for a file that was accepted, so a case that expects a refusal fails with this word
    // in its output.
    return "read";
  }

  fs::path dir;
};

// A sawtooth over 200 frames, from -100/128 to 99/128, raised by 1/1024 for each channel. All
// values are multiples of 1/1024, which PCM of 16 bits or more holds exactly, so the tests may
// compare with ==. Frame 5 of channel 0 is (5 - 100) / 128 = -0.7421875.
double ramp(int i, int c) { return (i % 200 - 100) / 128.0 + c / 1024.0; }

TEST_F(SignalFiles, MonoPlaysTheSameSamplesOnBothChannels) {
  const StereoSignal signal = readStereoSignal(writeWav("mono.wav", 1, SF_FORMAT_PCM_16, 1000, ramp));
  EXPECT_EQ(signal.sampleRate, 48000);
  EXPECT_EQ(signal.sourceChannels, 1);
  ASSERT_EQ(signal.frames(), 1000u);
  EXPECT_EQ(signal.channels[0], signal.channels[1]);
  EXPECT_EQ(signal.channels[0][5], ramp(5, 0));
}

TEST_F(SignalFiles, StereoKeepsItsChannelsApartAndEveryValueExact) {
  const StereoSignal signal = readStereoSignal(writeWav("stereo.wav", 2, SF_FORMAT_PCM_24, 500, ramp));
  EXPECT_EQ(signal.sourceChannels, 2);
  // The first two frames, the last one, and 250, which lies in the second run of the ramp: 250 %
  // 200 = 50 gives -50/128.
  for (int i : {0, 1, 250, 499}) {
    EXPECT_EQ(signal.channels[0][i], ramp(i, 0));
    EXPECT_EQ(signal.channels[1][i], ramp(i, 1));
  }
}

TEST_F(SignalFiles, OnlySamplesBeyondFloatPrecisionNeedSixtyFourBits) {
  // Multiples of 1/8 up to 6/8 are exact in all the formats used here.
  const auto fine = [](int i, int) { return (i % 7) / 8.0; };
  // In frame 3 the parts 2^-1 and 2^-30 lie too far apart for the 24 significant bits of a float.
  // As a 32-bit sample the value is 2^30 + 2, and a float would drop the 2.
  const auto tiny = [](int i, int) { return i == 3 ? 1.0 / 1073741824.0 + 0.5 : 0.0; };  // 31 bits
  EXPECT_TRUE(readStereoSignal(writeWav("16.wav", 2, SF_FORMAT_PCM_16, 10, fine)).fitsInFloat());
  EXPECT_TRUE(readStereoSignal(writeWav("f.wav", 2, SF_FORMAT_FLOAT, 10, fine)).fitsInFloat());
  EXPECT_FALSE(readStereoSignal(writeWav("32.wav", 2, SF_FORMAT_PCM_32, 10, tiny)).fitsInFloat());
  EXPECT_FALSE(readStereoSignal(writeWav("d.wav", 2, SF_FORMAT_DOUBLE, 10, tiny)).fitsInFloat());
}

TEST_F(SignalFiles, RefusesWhatItCannotPlayAndSaysWhy) {
  std::ofstream(dir / "text.wav") << "this is not a sound file, whatever its name says\n";
  struct Case {
    fs::path path;
    std::string said;
  };
  // The writeWav calls create their files while this list is built. The bare directory is a case
  // of its own: a path that exists but is no file.
  const std::vector<Case> cases = {
      {dir / "missing.wav", "cannot read"},
      {dir / "text.wav", "cannot read"},
      {dir, "cannot read"},
      {writeWav("three.wav", 3, SF_FORMAT_PCM_16, 100, ramp),
       "has 3 channels; the demo plays mono or stereo"},
      {writeWav("empty.wav", 2, SF_FORMAT_PCM_16, 0, ramp), "holds no audio"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(refusal(c.path).find(c.said), std::string::npos) << c.path << ": " << refusal(c.path);
    EXPECT_NE(refusal(c.path).find(c.path.string()), std::string::npos) << "names the file";
  }
}

TEST(TestSignal, SteadySineLeftQuieterSineWithABurstRight) {
  const StereoSignal signal = makeTestSignal(44100);
  // Four seconds at 44100 frames each, 176400 in all.
  ASSERT_EQ(signal.frames(), 4u * 44100);
  EXPECT_TRUE(signal.fitsInFloat());
  // Largest absolute sample in a span given in seconds, with the end frame left out.
  const auto peak = [&](int channel, double from, double to) {
    double p = 0;
    for (auto i = static_cast<std::size_t>(from * 44100); i < static_cast<std::size_t>(to * 44100); ++i)
      p = std::max(p, std::abs(signal.channels[channel][i]));
    return p;
  };
  // The left sine repeats every 441 frames (100 Hz) all through; the right has its own period.
  for (std::size_t i = 0; i + 441 < signal.frames(); i += 997)
    EXPECT_NEAR(signal.channels[0][i], signal.channels[0][i + 441], 1e-6);
  EXPECT_NE(signal.channels[0], signal.channels[1]);
  EXPECT_NEAR(peak(0, 0.0, 4.0), 0.5, 1e-3);
  // The windows stop 0.1 s short of 2.0 s and 2.5 s and resume 0.1 s after, so the exact shape of
  // the burst's edges is left open.
  EXPECT_NEAR(peak(1, 0.0, 1.9), 0.25, 1e-3);
  EXPECT_NEAR(peak(1, 2.1, 2.4), 0.75, 1e-3);
  EXPECT_NEAR(peak(1, 2.6, 4.0), 0.25, 1e-3);
}

TEST(TestSignal, LoopsWithoutASeam) {
  const StereoSignal signal = makeTestSignal(44100);
  // The frame after the last is the first again: whole periods of 100 and 300 Hz in four seconds.
  const double w = 2.0 * M_PI / 44100;
  // Frame 176400 does not exist in the signal, so its value is computed here and compared with
  // frame 0. 100 * 176400 / 44100 is 400 whole periods on the left and 300 Hz gives 1200 on the
  // right, so both sines are back at their start.
  EXPECT_NEAR(0.5 * std::sin(w * 100.0 * 176400), signal.channels[0][0], 1e-6);
  EXPECT_NEAR(0.25 * std::sin(w * 300.0 * 176400), signal.channels[1][0], 1e-6);
}

}  // namespace

#include "tools/vistrel-host/Demo.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/vistrel-host/EditorSession.h"
#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/Module.h"
#include "tools/vistrel-host/PluginInstance.h"
#include "tools/vistrel-host/PointerInput.h"
#include "tools/vistrel-host/PrivateXServer.h"
#include "tools/vistrel-host/SignalPlayer.h"
#include "tools/vistrel-host/StereoSignal.h"
#include "tools/vistrel-host/WindowPicture.h"
#include "tools/vistrel-host/X11HostWindow.h"

namespace vistrel::host {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Where the controls the demo clicks sit, in design units of the 832 × 464 window.
struct Point {
  double x, y;
};
constexpr Point kFreezeButton{328, 392};
constexpr Point kLogo{767, 24};
constexpr double kScrollSliderY = 312;
constexpr double kDesignWidth = 832;

// A picture that shows fewer colours than this is taken as blank: the editor's text and traces are
// smoothed, so any real view holds hundreds.
constexpr int kFewestColours = 16;

// The settings a host would have saved with a project, as the plug-in stores them.
struct Look {
  int mode = 1;  // envelope
  int theme = 0;
  int scale = 2;  // 100 %
  double waveformModeDuration = 0.4;
};

std::vector<std::uint8_t> stateOf(const Look& look) {
  const nlohmann::json settings = {{"channel", 0},
                                   {"envelope_mode_duration", 3.0 / 7.0},
                                   {"gain", 0.33445946698109413},
                                   {"mode", look.mode},
                                   {"scale", look.scale},
                                   {"theme", look.theme},
                                   {"version", 65536},
                                   {"waveform_mode_duration", look.waveformModeDuration}};
  std::vector<std::uint8_t> state = nlohmann::json::to_msgpack(settings);
  state.insert(state.end(), {0, 0, 0, 0});  // the bypass word: off
  return state;
}

constexpr float kScaleFactors[] = {0.70f, 0.85f, 1.00f, 1.15f, 1.30f, 1.50f};

// One thing the demo does in an open window.
struct Step {
  enum Kind { wait, cue, click, drag, picture } kind;
  std::chrono::milliseconds time{};  // wait; cue: the point of the built-in signal to wait for
  Point at{}, to{};                  // click, drag (design units)
  const char* file = nullptr;        // picture
  const char* caption = nullptr;
};

Step waitFor(std::chrono::milliseconds time) { return {Step::wait, time}; }
Step cueAt(std::chrono::milliseconds time) { return {Step::cue, time}; }
Step clickAt(Point at) { return {Step::click, {}, at}; }
Step dragFrom(Point at, Point to) { return {Step::drag, {}, at, to}; }
Step picture(const char* file, const char* caption) { return {Step::picture, {}, {}, {}, file, caption}; }

// One opening of the window: the state loaded before it opens, then the steps.
struct Session {
  Look look;
  std::vector<Step> steps;
};

// The displays need a moment of audio after opening; the rest are short pauses between gestures.
constexpr auto kSettle = 600ms;
constexpr auto kPause = 250ms;

std::vector<Session> demoSessions() {
  // Frozen, the scroll handle is half the slider wide (two of the four seconds of history) and sits
  // at the right end: grab its middle and pull it three quarters of the way back.
  const Point handle{kDesignWidth * 0.75, kScrollSliderY};
  const Point back{kDesignWidth * 0.375, kScrollSliderY};
  std::vector<Session> sessions;
  // With the built-in signal the views wait for cues in its loop: the burst (2.0 to 2.5 s) has just
  // passed the middle of the live view at 3.2 s; at 0.75 s of the next loop it has left the live view,
  // and frozen there and scrolled back it sits in the middle of the view.
  sessions.push_back(
      {Look{},
       {waitFor(kSettle), cueAt(3200ms), picture("envelope.png", "envelope mode"), cueAt(750ms),
        clickAt(kFreezeButton), waitFor(kPause), dragFrom(handle, back), waitFor(kPause),
        picture("frozen.png", "frozen and scrolled back"), clickAt(kFreezeButton), clickAt(kLogo),
        waitFor(kPause), picture("about.png", "the about box")}});
  Look waveform;
  waveform.mode = 0;
  waveform.waveformModeDuration = 0.1;  // the shortest span, a frame a column: four periods at 100 Hz
  sessions.push_back({waveform, {waitFor(kSettle), picture("waveform.png", "waveform mode")}});
  const char* themeFiles[] = {"theme-blue.png", "theme-orange.png", "theme-green.png", "theme-pink.png"};
  const char* themeCaptions[] = {"theme blue", "theme orange", "theme green", "theme pink"};
  for (int theme = 0; theme < 4; ++theme) {
    Look look;
    look.theme = theme;
    sessions.push_back({look, {waitFor(kSettle), picture(themeFiles[theme], themeCaptions[theme])}});
  }
  Look large;
  large.scale = 5;
  sessions.push_back({large, {waitFor(kSettle), picture("scale-150.png", "scale 150 %")}});
  return sessions;
}

// Ctrl-C ends the demo in order: windows closed, audio stopped, the X server stopped.
std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted.store(true); }

class InterruptGuard {
 public:
  InterruptGuard() {
    interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
  }
  ~InterruptGuard() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
  }

 private:
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
};

void preparePictureFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder)) {
    throw HostError("cannot make the picture folder " + folder.string() +
                    (error ? ": " + error.message() : ": a file of that name is in the way"));
  }
  const fs::path probe = folder / ".vistrel-demo-probe";
  const bool writable = static_cast<bool>(std::ofstream(probe));
  fs::remove(probe, error);
  if (!writable) throw HostError("cannot write pictures into " + folder.string());
}

std::string seconds(std::int64_t frames, int sampleRate) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << static_cast<double>(frames) / sampleRate << " s";
  return text.str();
}

std::string signalFacts(const StereoSignal& signal, bool wide) {
  return signal.name + ", " + seconds(static_cast<std::int64_t>(signal.frames()), signal.sampleRate) +
         " at " + std::to_string(signal.sampleRate) + " Hz, " +
         (signal.sourceChannels == 1 ? "mono on both channels" : "stereo") + ", " + (wide ? "64" : "32") +
         "-bit samples";
}

struct Outcome {
  int pictures = 0;
  std::vector<std::string> blank;
};

// Plays one session's steps in an open window. Returns false when the user interrupted.
bool playSession(const Session& session, EditorSession& editor, PointerInput& pointer,
                 const SignalPlayer& player, bool builtIn, const fs::path& folder, int& number, int total,
                 Outcome& outcome, std::ostream& out) {
  const double scale = kScaleFactors[session.look.scale];
  const auto place = [&](Point p) {
    pointer.moveTo(editor.window(), static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
  };
  for (const Step& step : session.steps) {
    if (interrupted.load() || editor.closed()) return false;
    switch (step.kind) {
      case Step::wait:
        editor.run(step.time);
        break;
      case Step::cue: {
        // A file has no burst to wait for. The loop is played without a gap, so the frames played so
        // far tell where in it the audio thread is.
        if (!builtIn) break;
        const StereoSignal& signal = player.signal();
        const auto loop = static_cast<std::int64_t>(signal.frames());
        const std::int64_t cue = static_cast<std::int64_t>(step.time.count()) * signal.sampleRate / 1000;
        const std::int64_t now = player.framesPlayed();
        const std::int64_t due = now + ((cue - now % loop) % loop + loop) % loop;
        while (player.framesPlayed() < due && !interrupted.load() && !editor.closed()) editor.run(10ms);
        break;
      }
      case Step::click:
        place(step.at);
        editor.run(30ms);
        pointer.button(true);
        editor.run(30ms);
        pointer.button(false);
        editor.run(60ms);
        break;
      case Step::drag: {
        place(step.at);
        editor.run(30ms);
        pointer.button(true);
        editor.run(30ms);
        constexpr int moves = 12;
        for (int i = 1; i <= moves; ++i) {
          const double t = static_cast<double>(i) / moves;
          place({step.at.x + (step.to.x - step.at.x) * t, step.at.y + (step.to.y - step.at.y) * t});
          editor.run(20ms);
        }
        pointer.button(false);
        editor.run(60ms);
        break;
      }
      case Step::picture: {
        const WindowPixels pixels = readWindow(editor.display(), editor.window());
        writePNG(pixels, folder / step.file);
        ++outcome.pictures;
        const bool blank = pixels.distinctColours(kFewestColours) < kFewestColours;
        if (blank) outcome.blank.push_back(step.file);
        out << "  picture " << ++number << " of " << total << ": " << std::left << std::setw(18) << step.file
            << std::right << step.caption << (blank ? "  (BLANK)" : "") << "\n"
            << std::flush;
        break;
      }
    }
  }
  return true;
}

}  // namespace

bool runDemo(const DemoOptions& options, std::ostream& out) {
  if (options.window) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) throw HostError("--window needs a running X server, and DISPLAY is not set");
    if (!DisplayAvailable()) throw HostError(std::string("--window cannot open the X display ") + display);
  }
  // Everything that can be refused is checked before the first window opens.
  std::shared_ptr<Module> module = Module::load(options.bundle);
  const StereoSignal signal = options.input ? readStereoSignal(*options.input) : makeTestSignal();
  preparePictureFolder(options.pictures);
  const fs::path folder = fs::absolute(options.pictures).lexically_normal();

  auto plugin = PluginInstance::create(module);
  out << "vistrel-host demo: " << module->bundlePath().string() << "\n";
  auto player = std::make_unique<SignalPlayer>(*plugin, signal);
  out << "signal: " << signalFacts(signal, player->sixtyFourBit()) << "\n";

  // The whole signal once, as fast as it goes, so every frame of it is checked whatever its length.
  out << "playing it through the plug-in in blocks of " << SignalPlayer::kBlockFrames << ":" << std::flush;
  int shown = 0;
  player->play(static_cast<std::int64_t>(signal.frames()), [&](std::int64_t done, std::int64_t all) {
    const int percent = static_cast<int>(done * 100 / all);
    if (percent / 25 > shown) {
      shown = percent / 25;
      out << " " << shown * 25 << "%" << std::flush;
    }
  });
  out << "\n";

  const std::vector<Session> sessions = demoSessions();
  int total = 0;
  for (const Session& s : sessions)
    for (const Step& step : s.steps) total += step.kind == Step::picture;

  Outcome outcome;
  bool completed = true;
  // Until here Ctrl-C may end the process as it does by default: no window or server is open yet.
  InterruptGuard interruptGuard;
  player->startRealTime();
  {
    // The pictures are taken on a server of our own even under a desktop: the pointer the demo moves
    // is then no user's, and no other window can lie over the editor when it is read back.
    PrivateXServer server;
    PointerInput pointer;
    out << "the editor on a private Xvfb (" << server.display() << "), the signal playing in real time:\n";
    int number = 0;
    for (const Session& session : sessions) {
      if (plugin->setState(stateOf(session.look)) != Steinberg::kResultOk) {
        throw HostError("the plug-in refused the demo's state");
      }
      EditorSession editor(*plugin, "Vistrel demo");
      if (!playSession(session, editor, pointer, *player, !options.input, folder, number, total, outcome,
                       out)) {
        completed = false;
        break;
      }
    }
  }
  out << "pictures: " << folder.string() << "\n";
  if (completed && options.window) {
    plugin->setState(stateOf(Look{}));
    EditorSession editor(*plugin, "Vistrel");
    out << "the editor is open on " << std::getenv("DISPLAY") << ": close its window or press Ctrl-C to end\n"
        << std::flush;
    while (!editor.closed() && !interrupted.load()) editor.run(100ms);
  }
  player->stopRealTime();

  const std::int64_t played = player->framesPlayed();
  const auto difference = player->difference();
  const Steinberg::tresult failure = player->failure();
  const bool wide = player->sixtyFourBit();
  player.reset();

  std::string verdict;
  const std::string channel[] = {"left", "right"};
  if (failure != Steinberg::kResultOk) {
    verdict = "FAIL: the plug-in's process call answered " + resultName(failure);
  } else if (difference) {
    verdict = "FAIL: frame " + std::to_string(difference->frame) + " of the " + channel[difference->channel] +
              " channel came back changed";
  } else if (!outcome.blank.empty()) {
    verdict = "FAIL: " + outcome.blank.front() + " is blank";
  } else if (!completed) {
    verdict = "FAIL: stopped before every picture was taken";
  } else {
    verdict = "PASS: " + std::to_string(played) + " frames (" + seconds(played, signal.sampleRate) +
              ") came back bit-identical at " + (wide ? "64" : "32") + " bits; " +
              std::to_string(outcome.pictures) + " pictures";
  }
  out << "verdict: " << verdict << "\n" << std::flush;
  return verdict.rfind("PASS", 0) == 0;
}

}  // namespace vistrel::host

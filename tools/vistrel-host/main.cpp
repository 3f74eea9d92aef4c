// vistrel-host: loads a VST3 bundle through the binary interface and lists its classes, runs a sound
// file through its effect, saves, loads and shows its state, or runs the demo with its editor open.
// Exit codes: 0 done, 1 the work failed (no bundle, an unreadable file, the plug-in refused, the
// demo's verdict a fail), 2 bad arguments.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vistrel-host/AudioFileProcessor.h"
#include "tools/vistrel-host/Demo.h"
#include "tools/vistrel-host/FactoryFacts.h"
#include "tools/vistrel-host/HexDump.h"
#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/Module.h"
#include "tools/vistrel-host/PluginInstance.h"

namespace {

using namespace vistrel::host;
namespace fs = std::filesystem;

constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr int kMaxBlock = 65536;

// The default of 512 and the limit of 65536 are written out in this text, so it must change
// together with process() and kMaxBlock.
constexpr const char* kUsage =
    "usage:\n"
    "  vistrel-host info [--bundle PATH]\n"
    "      the factory's and its classes' facts\n"
    "  vistrel-host process --in IN.wav --out OUT.wav [--block N] [--bits 32|64] [--bypass] [--bundle PATH]\n"
    "      IN through the effect into OUT (same format), N frames a block (default 512, at most 65536),\n"
    "      32- or 64-bit samples (default 32); --bypass engages the bypass parameter first\n"
    "  vistrel-host state save FILE [--bundle PATH]\n"
    "      a new instance's state into FILE\n"
    "  vistrel-host state load FILE [--bundle PATH]\n"
    "      FILE into a new instance, then its state in hex\n"
    "  vistrel-host state show [--bundle PATH]\n"
    "      a new instance's state in hex\n"
    "  vistrel-host demo [--bundle PATH] [--in FILE.wav] [--out DIR] [--window]\n"
    "      plays FILE (mono or stereo; by default a built-in test signal) through the effect with its\n"
    "      editor open, checks the output bit for bit and writes pictures of the editor into DIR\n"
    "      (default ./vistrel-demo); --window then leaves the editor open until it is closed\n"
    "The bundle defaults to ~/.vst3/Vistrel.vst3.\n";

// Thrown for mistakes on the command line. It does not derive from std::exception, so main can
// tell it from failed work and answer with the usage text and exit code 2.
struct UsageError {
  std::string message;
};

// The words after the command: options with a value, flags, and the rest in order.
struct Arguments {
  // Keys keep their leading dashes, so lookups are written as value("--in"), not value("in").
  std::map<std::string, std::string> values;
  std::vector<std::string> flags;
  std::vector<std::string> positional;

  std::optional<std::string> value(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  bool flag(const std::string& name) const {
    return std::find(flags.begin(), flags.end(), name) != flags.end();
  }
};

Arguments parse(const std::vector<std::string>& words, const std::vector<std::string>& valueOptions,
                const std::vector<std::string>& flagOptions) {
  Arguments args;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Searching back from position 0 can match at the very start alone, so this is a "starts with"
    // test. A word with a single dash counts as positional.
    if (word.rfind("--", 0) != 0) {
      args.positional.push_back(word);
    } else if (std::find(valueOptions.begin(), valueOptions.end(), word) != valueOptions.end()) {
      // The next word is taken as the value whatever it looks like: in "--in --out x", --in gets
      // "--out" and x becomes positional.
      if (i + 1 == words.size()) throw UsageError{word + " needs a value"};
      // emplace leaves an existing entry alone and returns false, which is how a repeated option
      // is caught. The ++i also steps over the value, so the loop does not read it as a word of
      // its own.
      if (!args.values.emplace(word, words[++i]).second) throw UsageError{word + " given twice"};
    } else if (std::find(flagOptions.begin(), flagOptions.end(), word) != flagOptions.end()) {
      args.flags.push_back(word);
    } else {
      throw UsageError{"unknown option " + word};
    }
  }
  return args;
}

// Returns the fallback when the option is absent, without holding it to the range; a given value
// must lie within low and high, both included.
int integerOption(const Arguments& args, const std::string& name, int fallback, int low, int high) {
  const auto text = args.value(name);
  if (!text) return fallback;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // from_chars stops at the first character that doesn't fit, so "12x" parses as 12 and is caught
  // because end falls short of the text's end. Empty text, a leading blank or plus sign, and
  // numbers too large for int come back as an error.
  if (error != std::errc() || end != text->data() + text->size() || value < low || value > high) {
    throw UsageError{name + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + *text + "\""};
  }
  return value;
}

std::shared_ptr<Module> loadBundle(const Arguments& args) {
  const auto given = args.value("--bundle");
  return Module::load(given ? fs::path(*given) : Module::defaultBundlePath());
}

void printFact(const std::string& label, const std::string& value) {
  // Values line up at column 18: "vendor" has 6 letters and gets 12 spaces. A label of 18 or more
  // still gets one space, which also keeps the unsigned subtraction from wrapping.
  std::cout << label << std::string(label.size() < 18 ? 18 - label.size() : 1, ' ') << value << "\n";
}

int info(const Arguments& args) {
  if (!args.positional.empty()) throw UsageError{"info takes no file"};
  auto module = loadBundle(args);
  const FactoryFacts facts = readFactoryFacts(module->factory());
  printFact("bundle", module->bundlePath().string());
  // Level 1 prints as plain IPluginFactory, level 2 as IPluginFactory2.
  printFact("factory",
            "IPluginFactory" + (facts.interfaceLevel > 1 ? std::to_string(facts.interfaceLevel) : ""));
  printFact("vendor", facts.vendor);
  printFact("url", facts.url);
  printFact("email", facts.email);
  printFact("flags", std::to_string(facts.flags));
  printFact("classes", std::to_string(facts.classes.size()));
  for (std::size_t i = 0; i < facts.classes.size(); ++i) {
    const ClassFacts& cls = facts.classes[i];
    std::cout << "class " << i << "\n";
    printFact("  name", cls.name);
    printFact("  category", cls.category);
    printFact("  sub-categories", cls.subCategories);
    // A class with no vendor of its own shows the factory's, marked so the reader can tell where
    // it came from.
    printFact("  vendor", cls.vendor.empty() ? facts.vendor + " (the factory's)" : cls.vendor);
    printFact("  version", cls.version);
    printFact("  SDK version", cls.sdkVersion);
    printFact("  cardinality", std::to_string(cls.cardinality));
    printFact("  class flags", std::to_string(cls.classFlags));
    printFact("  class id", uidText(cls.cid));
  }
  return 0;
}

// Checks the whole command line before the bundle is loaded, so a mistyped option costs nothing
// and runs no plug-in code. The summary is printed once processAudioFile has returned; an
// exception from it goes to main instead.
int process(const Arguments& args) {
  if (!args.positional.empty()) throw UsageError{"process takes its files as --in and --out"};
  const auto in = args.value("--in");
  const auto out = args.value("--out");
  if (!in || !out) throw UsageError{"process needs --in and --out"};
  FileProcessOptions options;
  options.blockSize = integerOption(args, "--block", 512, 1, kMaxBlock);
  const int bits = integerOption(args, "--bits", 32, 32, 64);
  // The range check above lets 33 to 63 through, so 48 is turned away here.
  if (bits != 32 && bits != 64) throw UsageError{"--bits takes 32 or 64"};
  options.sampleSize = bits == 64 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
  options.bypass = args.flag("--bypass");

  auto plugin = PluginInstance::create(loadBundle(args));
  const FileProcessResult result = processAudioFile(*plugin, *in, *out, options);
  std::cout << "processed " << result.frames << " frames, " << result.channels << " channel(s) at "
            << result.sampleRate << " Hz, " << bits << "-bit samples in blocks of " << options.blockSize
            << (options.bypass ? ", bypassed" : "") << "\n";
  return 0;
}

// Reads the file as raw bytes; the buffer iterators skip no whitespace, as formatted input would.
// An empty file gives an empty vector, not an error.
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw HostError("cannot read " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw HostError("cannot read " + path);
  return bytes;
}

int state(const Arguments& args) {
  if (args.positional.empty()) throw UsageError{"state needs save FILE, load FILE or show"};
  const std::string& action = args.positional[0];
  // The number of file names that must follow the action. "state show" needs one positional word
  // in total, save and load two, so a missing or an extra name is refused before the plug-in is
  // loaded.
  const std::size_t files = action == "show" ? 0 : 1;
  if ((action != "save" && action != "load" && action != "show") || args.positional.size() != files + 1) {
    throw UsageError{"state needs save FILE, load FILE or show"};
  }
  auto plugin = PluginInstance::create(loadBundle(args));
  if (action == "save") {
    // Fetched before the file is opened: opening truncates, so an exception from getState leaves
    // an earlier file as it was.
    const auto bytes = plugin->getState();
    std::ofstream file(args.positional[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test after it covers a failed open, a failed
    // write and a full disk alike.
    file.close();
    if (!file) throw HostError("cannot write " + args.positional[1]);
    std::cout << "saved " << bytes.size() << " bytes to " << args.positional[1] << "\n";
    return 0;
  }
  if (action == "load") {
    const auto bytes = readFile(args.positional[1]);
    const Steinberg::tresult loaded = plugin->setState(bytes);
    // Any result other than kResultOk counts as a refusal and ends the command before the dump.
    if (loaded != Steinberg::kResultOk) {
      throw HostError("the plug-in refused the state in " + args.positional[1] + " (" + resultName(loaded) +
                      ")");
    }
    std::cout << "loaded " << bytes.size() << " bytes from " << args.positional[1] << "; the state is now:\n";
  }
  // Reached by both load and show. After a load the bytes come from the plug-in again, not from
  // the file, so the dump shows what it made of them.
  const auto bytes = plugin->getState();
  std::cout << hexDump(bytes) << bytes.size() << " bytes\n";
  return 0;
}

// Unlike the other commands, this one loads no bundle itself: it hands the path to runDemo.
int demo(const Arguments& args) {
  if (!args.positional.empty()) throw UsageError{"demo takes its file as --in"};
  DemoOptions options;
  const auto given = args.value("--bundle");
  options.bundle = given ? fs::path(*given) : Module::defaultBundlePath();
  // Without --in or --out the fields keep the defaults that DemoOptions gives them.
  if (const auto in = args.value("--in")) options.input = *in;
  if (const auto out = args.value("--out")) options.pictures = *out;
  options.window = args.flag("--window");
  // A failed verdict arrives as false, not as an exception, and becomes exit code 1 without a
  // message from main.
  return runDemo(options, std::cout) ? 0 : kFailed;
}

// Picks the command from the first word and gives parse the options that command knows, so "info
// --block 64" is refused even though process accepts --block. The command's return value becomes
// the exit code.
int run(const std::vector<std::string>& words) {
  if (words.empty()) throw UsageError{"no command"};
  const std::string& command = words[0];
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  // Help that was asked for goes to standard output with code 0, and words after it are ignored;
  // after a mistake main sends the same text to standard error.
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "info") return info(parse(rest, {"--bundle"}, {}));
  if (command == "process") {
    return process(parse(rest, {"--bundle", "--in", "--out", "--block", "--bits"}, {"--bypass"}));
  }
  if (command == "state") return state(parse(rest, {"--bundle"}, {}));
  if (command == "demo") return demo(parse(rest, {"--bundle", "--in", "--out"}, {"--window"}));
  throw UsageError{"unknown command " + command};
}

}  // namespace

// Turns exceptions into exit codes. Wrong arguments get the message and the usage text; failures
// derived from std::exception get their message alone, since the command line was not at fault.
int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "vistrel-host: " << error.message << "\n" << kUsage;
    return kBadArguments;
  } catch (const std::exception& error) {
    std::cerr << "vistrel-host: " << error.what() << "\n";
    return kFailed;
  }
}

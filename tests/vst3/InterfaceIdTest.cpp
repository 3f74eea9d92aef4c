// Every declared identifier against the 16 bytes hosts use on Linux (each word most
// significant byte first). A wrong byte here makes every host's queryInterface miss.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IComponentHandler.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IHostApplication.h"
#include "platform/vst3/IParameterChanges.h"
#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IPluginFactory.h"
#include "platform/vst3/IRunLoop.h"

using namespace Steinberg;

namespace {

// Writes the 16 bytes as pairs of upper-case digits separated by spaces, so a mismatch can be read
// byte by byte. 0xC0 has the halves 12 and 0 and comes out as C0.
std::string hexBytes(const char* bytes) {
  std::ostringstream out;
  for (int i = 0; i < 16; ++i) {
    static const char* digits = "0123456789ABCDEF";
    // char is signed on x86_64, where the byte 0xC0 would be -64 and its shifted value a negative
    // index into digits.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out << (i ? " " : "") << digits[b >> 4] << digits[b & 15];
  }
  return out.str();
}

// declared points at 16 raw bytes that may contain zeros and have no terminator, so it must not be
// printed or compared as a string. name is used for the failure message.
struct IdCase {
  const char* name;
  const char* declared;
  const char* expected;
};

// An interface is checked only if it has a row here, so a newly declared one needs its own. The
// third word of FUnknown is 0xC0000000 and must appear as C0 00 00 00; stored with the least
// significant byte first it would read 00 00 00 C0.
const IdCase kIds[] = {
    {"FUnknown", FUnknown::iid, "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46"},
    {"IPluginBase", IPluginBase::iid, "22 88 8D DB 15 6E 45 AE 83 58 B3 48 08 19 06 25"},
    {"IPluginFactory", IPluginFactory::iid, "7A 4D 81 1C 52 11 4A 1F AE D9 D2 EE 0B 43 BF 9F"},
    {"IPluginFactory2", IPluginFactory2::iid, "00 07 B6 50 F2 4B 4C 0B A4 64 ED B9 F0 0B 2A BB"},
    {"IPluginFactory3", IPluginFactory3::iid, "45 55 A2 AB C1 23 4E 57 9B 12 29 10 36 87 89 31"},
    {"IComponent", Vst::IComponent::iid, "E8 31 FF 31 F2 D5 43 01 92 8E BB EE 25 69 78 02"},
    {"IAudioProcessor", Vst::IAudioProcessor::iid, "42 04 3F 99 B7 DA 45 3C A5 69 E7 9D 9A AE C3 3D"},
    {"IProcessContextRequirements", Vst::IProcessContextRequirements::iid,
     "2A 65 43 03 EF 76 4E 3D 95 B5 FE 83 73 0E F6 D0"},
    {"IEditController", Vst::IEditController::iid, "DC D7 BB E3 77 42 44 8D A8 74 AA CC 97 9C 75 9E"},
    {"IBStream", IBStream::iid, "C3 BF 6E A2 30 99 47 52 9B 6B F9 90 1E E3 3E 9B"},
    {"IPlugView", IPlugView::iid, "5B C3 25 07 D0 60 49 EA A6 15 1B 52 2B 75 5B 29"},
    {"IPlugFrame", IPlugFrame::iid, "36 7F AF 01 AF A9 46 93 8D 4D A2 A0 ED 08 82 A3"},
    {"IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid,
     "65 ED 96 90 8A C4 45 25 8A AD EF 7A 72 EA 70 3F"},
    {"IRunLoop", Linux::IRunLoop::iid, "18 C3 53 66 97 76 4F 1A 9C 5B 83 85 7A 87 13 89"},
    {"IEventHandler", Linux::IEventHandler::iid, "56 1E 65 C9 13 A0 49 6F 81 3A 2C 35 65 4D 79 83"},
    {"ITimerHandler", Linux::ITimerHandler::iid, "10 BD D9 4F 41 42 47 74 82 1F AD 8F EC A7 2C A9"},
    {"IComponentHandler", Vst::IComponentHandler::iid, "93 A0 BE A3 0B D0 45 DB 8E 89 0B 0C C1 E4 6A C6"},
    {"IHostApplication", Vst::IHostApplication::iid, "58 E5 95 CC DB 2D 49 69 8B 6A AF 8C 36 A6 64 E5"},
    {"IParameterChanges", Vst::IParameterChanges::iid, "A4 77 96 63 0B B6 4A 56 B4 43 84 A8 46 6F EB 9D"},
    {"IParamValueQueue", Vst::IParamValueQueue::iid, "01 26 3A 18 ED 07 4F 6F 98 C9 D3 56 46 86 F9 BA"},
};

TEST(InterfaceId, EveryDeclaredIdHasItsLinuxBytes) {
  // The left side is a std::string, so the text is compared and not the pointer. EXPECT lets the
  // loop go on, so one run reports every wrong id.
  for (const IdCase& c : kIds) EXPECT_EQ(hexBytes(c.declared), c.expected) << c.name;
}

TEST(InterfaceId, UidEqualComparesAllSixteenBytesPastZeros) {
  TUID a{};
  TUID b{};
  // Fifteen equal zero bytes come before the only difference, so the comparison has to reach the
  // very last byte.
  b[15] = 1;
  EXPECT_TRUE(uidEqual(a, a));
  EXPECT_FALSE(uidEqual(a, b));  // a string compare would stop at the first zero byte
}

}  // namespace

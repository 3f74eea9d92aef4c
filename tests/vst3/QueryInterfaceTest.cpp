/*
 * Checks how queryInterfaceOf answers for an object with two interface bases: which address comes
 * back, how references are counted, and what happens to the result when the answer is no. The test
 * class forwards to it and keeps a single RefCount for both bases.
 */
#include <gtest/gtest.h>

#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IRunLoop.h"
#include "platform/vst3/QueryInterface.h"
#include "platform/vst3/RefCount.h"

using namespace Steinberg;

namespace {

// Two FUnknown chains in one object, as a view with a timer has.
class ViewWithTimer : public IPlugFrame, public Linux::ITimerHandler {
 public:
  tresult queryInterface(const TUID iid, void** obj) override {
    // FUnknown is a base twice over, so the first entry names IPlugFrame as the way to it; a
    // direct cast would be ambiguous.
    return queryInterfaceOf<Expose<FUnknown, IPlugFrame>, Expose<IPlugFrame>, Expose<Linux::ITimerHandler>>(
        this, iid, obj);
  }
  uint32 addRef() override { return refs.addRef(); }
  // Only counts and deletes nothing, so the tests can keep the object on the stack.
  uint32 release() override { return refs.release(); }
  tresult resizeView(IPlugView*, ViewRect*) override { return kResultOk; }
  void onTimer() override {}
  RefCount refs;
};

TEST(QueryInterface, AnswersListedInterfacesAtStableAddressesWithOneSharedCount) {
  ViewWithTimer object;
  void* unknown = nullptr;
  void* timer = nullptr;
  void* timerAgain = nullptr;
  ASSERT_EQ(object.queryInterface(FUnknown::iid, &unknown), kResultOk);
  // Asks through the second base, whose pointer differs from the object's first one. The answer
  // must match the one asked for through the first base.
  ASSERT_EQ(static_cast<Linux::ITimerHandler*>(&object)->queryInterface(Linux::ITimerHandler::iid, &timer),
            kResultOk);
  ASSERT_EQ(object.queryInterface(Linux::ITimerHandler::iid, &timerAgain), kResultOk);

  EXPECT_EQ(unknown, static_cast<FUnknown*>(static_cast<IPlugFrame*>(&object)));
  EXPECT_EQ(timer, static_cast<Linux::ITimerHandler*>(&object));
  EXPECT_EQ(timer, timerAgain);
  // One from construction and one for each of the three successful queries.
  EXPECT_EQ(object.refs.current(), 4u);
}

TEST(QueryInterface, UnlistedInterfaceGivesNullAndNoReference) {
  ViewWithTimer object;
  // Non-null at first, so the refusal is seen to clear it.
  void* view = &object;
  EXPECT_EQ(object.queryInterface(IPlugView::iid, &view), kNoInterface);
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(object.queryInterface(nullptr, &view), kNoInterface);
  EXPECT_EQ(object.queryInterface(IPlugFrame::iid, nullptr), kInvalidArgument);
  EXPECT_EQ(object.refs.current(), 1u);
}

}  // namespace

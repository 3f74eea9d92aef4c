/*
 * Checks how points added one at a time are grouped into queues per parameter, and that a queue
 * shares its lifetime with the object that handed it out.
 */
#include <gtest/gtest.h>

#include "tools/vistrel-host/ParameterChanges.h"

using namespace Steinberg;
using vistrel::host::makeHostObject;
using vistrel::host::ParameterChanges;

namespace {

TEST(ParameterChanges, OneQueuePerParameterWithPointsInOffsetOrderAndALaterPointReplacingItsOffset) {
  auto changes = makeHostObject<ParameterChanges>();
  changes->add(7, 10, 0.5);
  changes->add(3, 0, 1.0);
  changes->add(7, 0, 0.25);
  changes->add(7, 10, 0.75);

  // Queues stand in order of first use: 7 was added before 3, so index 0 is parameter 7. Its three
  // adds leave two points, because the second one at offset 10 replaced 0.5 by 0.75.
  ASSERT_EQ(changes->getParameterCount(), 2);
  Vst::IParamValueQueue* queue = changes->getParameterData(0);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->getParameterId(), 7u);
  ASSERT_EQ(queue->getPointCount(), 2);
  int32 offset = -1;
  Vst::ParamValue value = -1;
  ASSERT_EQ(queue->getPoint(0, &offset, &value), kResultTrue);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(value, 0.25);
  ASSERT_EQ(queue->getPoint(1, &offset, &value), kResultTrue);
  EXPECT_EQ(offset, 10);
  EXPECT_EQ(value, 0.75);
  EXPECT_EQ(queue->getPoint(2, &offset, &value), kResultFalse);
  EXPECT_EQ(changes->getParameterData(2), nullptr);
}

TEST(ParameterChanges, AQueueKeptByThePlugInKeepsItsOwnerAlive) {
  auto changes = makeHostObject<ParameterChanges>();
  changes->add(1, 0, 1.0);
  Vst::IParamValueQueue* queue = changes->getParameterData(0);
  // getParameterData adds no reference itself. The one taken on the queue is counted on the owner,
  // 1 + 1 = 2.
  queue->addRef();
  EXPECT_EQ(changes->references(), 2u);
  queue->release();
  EXPECT_EQ(changes->references(), 1u);
}

}  // namespace

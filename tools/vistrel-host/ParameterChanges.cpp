/*
 * Collects parameter points for a block, one queue per parameter id. Both the host, through add,
 * and a plug-in, through addParameterData, reach a queue by its id, and it is created at first
 * use. Queues keep the order in which their parameters first appeared, while the points inside
 * each are sorted by offset.
 */
#include "tools/vistrel-host/ParameterChanges.h"

#include <algorithm>

namespace vistrel::host {

using namespace Steinberg;

tresult ParamValueQueue::queryInterface(const TUID iid, void** obj) {
  return queryInterfaceOf<Expose<FUnknown, Vst::IParamValueQueue>, Expose<Vst::IParamValueQueue>>(this, iid,
                                                                                                  obj);
}
// A reference to a queue counts on the owner, so the last release made through a queue deletes the
// whole set, this queue included.
uint32 ParamValueQueue::addRef() { return owner.addRef(); }
uint32 ParamValueQueue::release() { return owner.release(); }

tresult ParamValueQueue::getPoint(int32 index, int32* sampleOffset, Vst::ParamValue* value) {
  if (index < 0 || index >= getPointCount()) return kResultFalse;
  if (sampleOffset) *sampleOffset = points[static_cast<std::size_t>(index)].offset;
  if (value) *value = points[static_cast<std::size_t>(index)].value;
  return kResultTrue;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32* index) {
  // Finds the first point not before sampleOffset. With points at 0 and 64, adding at 32 inserts
  // at index 1, while adding at 64 overwrites the value at index 1.
  auto at = std::lower_bound(points.begin(), points.end(), sampleOffset,
                             [](const Point& p, int32 offset) { return p.offset < offset; });
  if (at != points.end() && at->offset == sampleOffset) {
    at->value = value;
  } else {
    at = points.insert(at, Point{sampleOffset, value});
  }
  if (index) *index = static_cast<int32>(at - points.begin());
  return kResultTrue;
}

void ParameterChanges::add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value) {
  // The id pointer is never null here, so a queue always comes back.
  addParameterData(&id, nullptr)->addPoint(sampleOffset, value, nullptr);
}

Vst::IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return queues[static_cast<std::size_t>(index)].get();
}

Vst::IParamValueQueue* ParameterChanges::addParameterData(const Vst::ParamID* id, int32* index) {
  if (id == nullptr) return nullptr;
  auto found = std::find_if(queues.begin(), queues.end(),
                            [id](const auto& queue) { return queue->getParameterId() == *id; });
  if (found == queues.end()) {
    // Each queue is allocated on its own, so pointers already handed out survive the vector's
    // growth. The iterator does not, hence the new one below.
    queues.push_back(std::make_unique<ParamValueQueue>(*this, *id));
    found = queues.end() - 1;
  }
  if (index) *index = static_cast<int32>(found - queues.begin());
  return found->get();
}

}  // namespace vistrel::host

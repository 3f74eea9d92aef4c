#pragma once
// The parameter changes a host hands the plug-in with one block: a queue of timed points per
// changed parameter. The queues belong to this object and share its reference count, so the
// borrowed queue pointers a plug-in receives stay valid as long as the changes do.

#include <memory>
#include <vector>

#include "platform/vst3/IParameterChanges.h"
#include "tools/vistrel-host/HostObject.h"

namespace vistrel::host {

class ParameterChanges;

class ParamValueQueue : public Steinberg::Vst::IParamValueQueue {
 public:
  ParamValueQueue(ParameterChanges& owner, Steinberg::Vst::ParamID id) : owner(owner), id(id) {}

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;
  Steinberg::Vst::ParamID getParameterId() override { return id; }
  Steinberg::int32 getPointCount() override { return static_cast<Steinberg::int32>(points.size()); }
  Steinberg::tresult getPoint(Steinberg::int32 index, Steinberg::int32* sampleOffset,
                              Steinberg::Vst::ParamValue* value) override;
  // Keeps the points in offset order; a point at an offset already present replaces it.
  Steinberg::tresult addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                              Steinberg::int32* index) override;

 private:
  struct Point {
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
  };
  ParameterChanges& owner;
  Steinberg::Vst::ParamID id;
  std::vector<Point> points;
};

class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges> {
 public:
  // Adds a point for parameter `id` at `sampleOffset` into the block. [main thread]
  void add(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);
  // Drops every queue, for the next block. [main thread]
  void clear() { queues.clear(); }

  Steinberg::int32 getParameterCount() override { return static_cast<Steinberg::int32>(queues.size()); }
  Steinberg::Vst::IParamValueQueue* getParameterData(Steinberg::int32 index) override;
  Steinberg::Vst::IParamValueQueue* addParameterData(const Steinberg::Vst::ParamID* id,
                                                     Steinberg::int32* index) override;

 private:
  std::vector<std::unique_ptr<ParamValueQueue>> queues;
};

}  // namespace vistrel::host

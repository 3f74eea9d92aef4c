/*
 * Appends each reported edit to one log in arrival order and ORs restart flags into a mask.
 * Nothing is acted on or checked for pairing, and every call answers kResultOk.
 */
#include "tools/vistrel-host/ComponentHandler.h"

namespace vistrel::host {

using namespace Steinberg;

tresult ComponentHandler::beginEdit(Vst::ParamID id) {
  editLog.push_back({EditKind::begin, id, 0.0});
  return kResultOk;
}

tresult ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) {
  editLog.push_back({EditKind::perform, id, valueNormalized});
  return kResultOk;
}

tresult ComponentHandler::endEdit(Vst::ParamID id) {
  editLog.push_back({EditKind::end, id, 0.0});
  return kResultOk;
}

tresult ComponentHandler::restartComponent(int32 flags) {
  restarts |= flags;
  return kResultOk;
}

}  // namespace vistrel::host

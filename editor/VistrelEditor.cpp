#include "editor/VistrelEditor.h"

namespace qf::Vistrel {

VistrelEditor::VistrelEditor(Vistrel* plugin, Settings* settings) : plugin(plugin), settings(settings) {}

void VistrelEditor::attachGraphics(iplug::igraphics::IGraphics*) {}

void VistrelEditor::onUIOpen() {}

void VistrelEditor::onSampleRateChange(double) {}

}  // namespace qf::Vistrel

// Makes the audio components known to data files.
#pragma once

namespace hb {

class ComponentRegistry;
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace hb

// The speaker calls on the machine's tone generator (platform/host).
#include "platform/speaker/speaker.h"

#include "platform/host/host.h"

namespace speaker {

void Sound(unsigned hz) {
  host::Tone(hz);
}

void NoSound() {
  host::Tone(0);
}

}  // namespace speaker

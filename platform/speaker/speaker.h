// The PC speaker: one square-wave tone at a time, on until it is stopped.
// Tones are played as "Sound, Delay, NoSound"; with LEXIKULO_SOUND_LOG set
// every start and stop is also written to that file (see platform/host).
// Used by the game's sound effects and the beeps of the message boxes.
#pragma once

namespace speaker {

void Sound(unsigned hz);  // starts the tone (0 stops it, as NoSound)
void NoSound();           // stops the tone

}  // namespace speaker

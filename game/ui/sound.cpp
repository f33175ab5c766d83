/*
 * Plays the effects through Tone, which switches the speaker off only after its delay, so a caller
 * waits out the whole effect; with MusicOn clear they return at once.
 */
#include "game/ui/sound.h"

#include "game/core/state.h"
#include "platform/clock/clock.h"
#include "platform/speaker/speaker.h"

namespace lexikulo {
namespace {
void Tone(unsigned hz, unsigned ms) {
  speaker::Sound(hz);
  timing::Delay(ms);
  speaker::NoSound();
}
}  // namespace

void MessageBeep() {
  if (Settings.MusicOn) Tone(100, 50);
}

void MarkClick(unsigned hz) {
  if (!Settings.MusicOn) return;
  Tone(hz, 5);
  timing::Delay(100);
}

// With its gaps it lasts 50 + 25 + 50 + 25 + 100 = 250 ms.
void Fanfare() {
  if (!Settings.MusicOn) return;
  Tone(330, 50);
  timing::Delay(25);
  Tone(330, 50);
  timing::Delay(25);
  Tone(440, 100);
}

void TileClick() {
  if (Settings.MusicOn) Tone(1000, 10);
}

void ListWarning() {
  if (Settings.MusicOn) Tone(100, 50);
}

}  // namespace lexikulo

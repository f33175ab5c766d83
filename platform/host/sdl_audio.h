// The PC speaker on SDL audio: a quiet, slightly softened square wave. The
// samples are made on the program's own thread and queued as time passes
// (no audio callback), so that a tone of 5 ms still sounds for 5 ms and the
// pauses between tones keep their length; the queue starts with a short
// lead of silence so that the backend's servicing every few milliseconds
// never lets it run dry. After half a second of silence the device is closed (its
// thread would keep waking the processor) and opened again for the next tone. Without an audio
// device the speaker is silent, and says so once, in one line on stderr, instead of the audio
// system's own complaints. Used by the SDL machine.
#pragma once

#include <cstdint>
#include <optional>

namespace host::internal {

class TSpeakerSound {
 public:
  TSpeakerSound() = default;
  TSpeakerSound(const TSpeakerSound&) = delete;
  TSpeakerSound& operator=(const TSpeakerSound&) = delete;
  ~TSpeakerSound() { Close(); }

  // Starts (hz > 0) or stops (0) the tone at `now_us` of the machine's clock.
  void SetTone(unsigned hz, std::uint64_t now_us);
  // Queues the samples up to `now_us`; called whenever the machine services.
  void Advance(std::uint64_t now_us);
  // Something sounds or is still queued: the machine services more often.
  bool Busy() const;
  // A tone is on (also when there is no device to play it).
  bool Sounding() const { return hz_ != 0; }
  void Close();

 private:
  bool Open();
  void CloseDevice();
  void Queue(std::uint64_t samples, unsigned hz);

  bool audio_up_ = false;
  std::uint32_t device_ = 0;
  bool failed_ = false;
  std::optional<std::uint64_t> silent_since_us_;
  int rate_ = 0;
  unsigned hz_ = 0;
  double phase_ = 0, smoothed_ = 0;
  std::uint64_t timeline_us_ = 0;  // the samples up to here are queued
};

}  // namespace host::internal

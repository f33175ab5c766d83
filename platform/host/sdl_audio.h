// The PC speaker on SDL audio: a quiet, slightly softened square wave. The
// samples are made on the program's own thread and queued as time passes
// (no audio callback), so that a tone of 5 ms still sounds for 5 ms and the
// pauses between tones keep their length; the queue starts with a short
// lead of silence so that the backend's servicing every few milliseconds
// never lets it run dry. Without an audio device the speaker is silent.
// Used by the SDL machine.
#pragma once

#include <cstdint>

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
  void Close();

 private:
  bool Open();
  void Queue(std::uint64_t samples, unsigned hz);

  std::uint32_t device_ = 0;
  bool failed_ = false;
  int rate_ = 0;
  unsigned hz_ = 0;
  double phase_ = 0, smoothed_ = 0;
  std::uint64_t timeline_us_ = 0;  // the samples up to here are queued
};

}  // namespace host::internal

// The speaker's square wave on an SDL audio queue (see sdl_audio.h).
#include "platform/host/sdl_audio.h"

#include <SDL.h>

#include <cmath>
#include <vector>

namespace host::internal {
namespace {

constexpr int kRate = 48000;
constexpr double kAmplitude = 2500;  // about -22 dB of full scale: a speaker in the next room
constexpr double kSoftening = 0.54;  // one-pole low-pass near 6 kHz takes the edge off the square
constexpr std::uint64_t kLeadUs = 25'000;
constexpr std::uint64_t kMaxChunkUs = 1'000'000;

}  // namespace

bool TSpeakerSound::Open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  failed_ = true;  // one try: a machine without sound stays silent
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  failed_ = false;
  rate_ = kRate;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void TSpeakerSound::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

bool TSpeakerSound::Busy() const {
  return device_ != 0 && (hz_ != 0 || SDL_GetQueuedAudioSize(device_) > 0);
}

void TSpeakerSound::SetTone(unsigned hz, std::uint64_t now_us) {
  if (hz != 0 && !Open()) return;
  if (device_ == 0) return;
  Advance(now_us);
  if (hz != 0 && SDL_GetQueuedAudioSize(device_) == 0) {
    timeline_us_ = now_us;
    Queue(kLeadUs * static_cast<std::uint64_t>(rate_) / 1'000'000, 0);
  }
  hz_ = hz;
}

void TSpeakerSound::Advance(std::uint64_t now_us) {
  if (device_ == 0 || now_us <= timeline_us_) return;
  if (hz_ == 0 && SDL_GetQueuedAudioSize(device_) == 0) {
    timeline_us_ = now_us;  // silence that nobody waits for need not be queued
    return;
  }
  std::uint64_t elapsed = now_us - timeline_us_;
  std::uint64_t samples = 0;
  if (elapsed > kMaxChunkUs) {
    // A tone held while nothing serviced: a second of it, the rest is dropped.
    samples = kMaxChunkUs * static_cast<std::uint64_t>(rate_) / 1'000'000;
    timeline_us_ = now_us;
  } else {
    samples = elapsed * static_cast<std::uint64_t>(rate_) / 1'000'000;
    // The clock moves on by the samples made, so that no fraction is lost.
    timeline_us_ += samples * 1'000'000 / static_cast<std::uint64_t>(rate_);
  }
  Queue(samples, hz_);
}

void TSpeakerSound::Queue(std::uint64_t samples, unsigned hz) {
  if (samples == 0) return;
  std::vector<Sint16> buffer(samples);
  double step = static_cast<double>(hz) / rate_;
  for (Sint16& sample : buffer) {
    double square = hz == 0 ? 0.0 : (phase_ < 0.5 ? kAmplitude : -kAmplitude);
    smoothed_ += kSoftening * (square - smoothed_);
    sample = static_cast<Sint16>(std::lround(smoothed_));
    phase_ += step;
    phase_ -= std::floor(phase_);
  }
  SDL_QueueAudio(device_, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(Sint16)));
}

}  // namespace host::internal

// The speaker's square wave on an SDL audio queue (see sdl_audio.h).
#include "platform/host/sdl_audio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/machine.h"

namespace host::internal {
namespace {

constexpr int kRate = 48000;
constexpr double kAmplitude = 2500;  // about -22 dB of full scale: a speaker in the next room
constexpr double kSoftening = 0.54;  // one-pole low-pass near 6 kHz takes the edge off the square
constexpr std::uint64_t kLeadUs = 25'000;
constexpr std::uint64_t kMaxChunkUs = 1'000'000;
constexpr std::uint64_t kIdleCloseUs = 500'000;  // silence after which the device is let go

// Sends stderr nowhere while it lives: the audio systems that SDL tries
// print lines of their own when they find no device.
class TQuietStderr {
 public:
  TQuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~TQuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  TQuietStderr(const TQuietStderr&) = delete;
  TQuietStderr& operator=(const TQuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The device, or 0 with SDL's error set.
SDL_AudioDeviceID OpenDevice() {
  TQuietStderr quiet;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

}  // namespace

bool TSpeakerSound::Open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  if (!audio_up_) {
    TQuietStderr quiet;
    audio_up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (audio_up_) device_ = OpenDevice();
  if (device_ == 0) {
    failed_ = true;  // one try, one line: a machine without sound stays silent
    std::string why = SDL_GetError();
    for (char& c : why) c = c == '\n' || c == '\r' ? ' ' : c;
    std::fprintf(stderr, "%s: no sound: %s\n", ProgramName().c_str(),
                 why.empty() ? "no audio device" : why.c_str());
    return false;
  }
  rate_ = kRate;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// The device's thread keeps waking while it is open, also for silence.
void TSpeakerSound::CloseDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void TSpeakerSound::Close() {
  CloseDevice();
  if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_up_ = false;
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
  silent_since_us_.reset();
}

void TSpeakerSound::Advance(std::uint64_t now_us) {
  if (device_ == 0 || now_us <= timeline_us_) return;
  if (hz_ == 0 && SDL_GetQueuedAudioSize(device_) == 0) {
    timeline_us_ = now_us;  // silence that nobody waits for need not be queued
    if (!silent_since_us_) silent_since_us_ = now_us;
    if (now_us - *silent_since_us_ >= kIdleCloseUs) CloseDevice();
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

// Time as the programs see it, on the machine's clock (platform/host). The
// time of day comes from dos::Now(), which the headless machine points at its
// virtual clock, so that both agree.
#include "platform/clock/clock.h"

#include "platform/dos/dos.h"
#include "platform/host/host.h"

namespace timing {

void Delay(unsigned ms) {
  host::Delay(ms);
}

std::uint64_t Milliseconds() {
  return host::Milliseconds();
}

TTimeOfDay TimeOfDay() {
  host::Start();  // the headless machine sets the clock dos::Now() reads
  dos::TDateTime now = dos::Now();
  return {now.Hour, now.Minute, now.Second, now.Hundredths};
}

}  // namespace timing

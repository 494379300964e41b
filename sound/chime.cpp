#include "sound/chime.h"

#include "platform/devices/clock.h"
#include "platform/kit/kit.h"

namespace {
struct ChimeTone {
    unsigned hz;
    unsigned ms;
};
constexpr ChimeTone chime_tones[] = {{220, 50}, {362, 30}, {400, 20}};
}  // namespace

// The tones follow one another without silence; the speaker goes off after the last.
void placement_chime() {
    for (const ChimeTone& tone : chime_tones) {
        kit_set_frequency(tone.hz);
        kit_speaker(1);
        delay(tone.ms);
    }
    kit_speaker(0);
}

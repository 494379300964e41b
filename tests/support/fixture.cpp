/*
 * Resets platform, then game, before and after a case, even one that failed.
 */
#include "support/fixture.h"

#include "app/game_reset.h"
#include "platform/platform.h"

void TessaroTest::reset_everything() {
    platform_reset();
    game_reset();
}

void TessaroTest::SetUp() {
    reset_everything();
}

void TessaroTest::TearDown() {
    reset_everything();
}

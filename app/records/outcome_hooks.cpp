/*
 * Keeps the installed callbacks; reset leaves both pointers null.
 */
#include "app/records/outcome_hooks.h"

OutcomeHooks outcome_hooks;

void outcome_hooks_reset() {
    outcome_hooks = OutcomeHooks{};
}

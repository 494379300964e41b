// Makes the nothrow array allocations of this test program fail on demand, so the paths that
// handle a lack of heap memory can be shown.
#pragma once

// Number of nothrow array allocations that still succeed; negative: all succeed.
extern int nothrow_allocations_left;

struct FailingAllocations {
    explicit FailingAllocations(int succeed_first) { nothrow_allocations_left = succeed_first; }
    ~FailingAllocations() { nothrow_allocations_left = -1; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

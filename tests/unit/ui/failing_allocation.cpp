#include "failing_allocation.h"

#include <cstddef>
#include <new>

int nothrow_allocations_left = -1;

// Replaces the library's nothrow form; memory still comes from the ordinary operator new[], so the
// ordinary operator delete[] releases it.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (nothrow_allocations_left == 0) return nullptr;
    if (nothrow_allocations_left > 0) --nothrow_allocations_left;
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

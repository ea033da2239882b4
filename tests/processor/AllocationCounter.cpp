/*
 * Replaces the global operator new and delete for the whole program, routing them through malloc
 * and free and counting the calls made on a thread between start and stop. The operators are thin
 * wrappers round three helpers, which note the call and then do the work.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Both are per thread, so a start on one thread leaves the others uncounted and no lock is needed.
thread_local bool counting = false;
thread_local long count = 0;

void noteCall() noexcept
{
    if (counting)
        ++count;
}

void* allocate (std::size_t size)
{
    noteCall();

    // malloc may return null for zero bytes, which would look like a failure here, so one byte is
    // requested instead.
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteCall();
    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 become
    // 128. Zero stays zero, so a full alignment unit is requested below.
    const auto rounded = (size + align - 1) / align * align;

    if (auto* memory = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return memory;

    throw std::bad_alloc();
}

void release (void* memory) noexcept
{
    // Deleting null frees nothing and is not counted.
    if (memory != nullptr)
        noteCall();

    std::free (memory);
}
} // namespace

namespace allocationcounter
{
// Starts again from zero, so measurements cannot be nested.
void start() noexcept
{
    count = 0;
    counting = true;
}

long stop() noexcept
{
    counting = false;
    return count;
}
} // namespace allocationcounter

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form must report failure as null, so the bad_alloc from allocate is caught here.
    // The attempt is still counted.
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

// One release serves the plain, sized and aligned forms, because free accepts memory from both
// malloc and aligned_alloc.
void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }

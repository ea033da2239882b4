#pragma once

/** Counts the calls of the global operator new and delete made on the calling thread between `start`
    and `stop` (the replacements live in AllocationCounter.cpp). Other threads and other times are not
    counted, so the rest of the test program is undisturbed. */
namespace allocationcounter
{
void start() noexcept;

/** Ends counting; returns the number of allocations and frees since `start`. */
long stop() noexcept;
} // namespace allocationcounter

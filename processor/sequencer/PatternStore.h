#pragma once

#include "parameters/ProductConstants.h"

#include <atomic>

/** Layout of the pattern store: 8 pattern lengths, then the gates of 8 patterns of 32 steps in each of
    their lanes, one lane per band.

    Every element is its own atomic float; lane 0 drives the lowest band, and the playing pattern is
    "PatternNumber" minus one. No lock covers the store, so a reader may see half of a change.
*/
namespace korvelin::pattern
{
constexpr int kPatterns = 8;
constexpr int kLanes = kBands; // one lane per band
constexpr int kSteps = 32;
constexpr int kGatesPerPattern = kLanes * kSteps;
constexpr int kStoreSize = kPatterns + kPatterns * kGatesPerPattern;

constexpr float kDefaultLength = 32.0f;
constexpr float kGateOpen = 1.0f;
constexpr float kGateClosed = 0.0f;

/** Index of the length of pattern p (0 to 7). */
constexpr int lengthIndex (int pattern) noexcept { return pattern; }

/** Index of the gate of step s of lane l of pattern p. */
constexpr int gateIndex (int pattern, int lane, int step) noexcept
{
    return kPatterns + kGatesPerPattern * pattern + kSteps * lane + step;
}

using Store = std::atomic<float>[kStoreSize];

} // namespace korvelin::pattern

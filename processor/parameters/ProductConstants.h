#pragma once

#include <juce_core/juce_core.h>

/** The texts the plug-in names itself, its presets and its parameters by, and the number of bands.

    State blobs and preset files written by one build are read by every other build only because these
    texts stay the same: changing any of them changes stored data. Every source file holds its own copy
    (namespace-scope consts have internal linkage), so nothing here may be used during another file's
    static initialisation.
*/
namespace korvelin
{
/** The number of bands the signal path splits the input into. Each band has one lane in every pattern
    and one level parameter, so this is the lane count too. */
constexpr int kBands = 8;

// Parameter identifiers, as the host stores them in its projects.
const juce::String kParameter_PatternNumber = "PatternNumber";
const juce::String kParameter_SequencerRateN = "SequencerRateNum";
const juce::String kParameter_SequencerRateD = "SequencerRateDenom";
const juce::String kParameter_SequencerSwing = "SequencerSwing";
const juce::String kParameter_GateTime = "GateTime";
const juce::String kParameter_GateTie = "GateTie";
const juce::String kParameter_GateLag = "GateLag";
const juce::String kParameter_FilterType = "FilterType";
const juce::String kParameter_FilterFrequency = "FilterFrequency";
const juce::String kParameter_FilterResonance = "FilterResonance";
const juce::String kParameter_FilterSpread = "FilterSpread";
const juce::String kParameter_FilterLevel = "FilterLevel";
const juce::String kParameter_FilterMix = "FilterMix";
const juce::String kParameter_Band1Level = "Band1Level";
const juce::String kParameter_Band2Level = "Band2Level";
const juce::String kParameter_Band3Level = "Band3Level";
const juce::String kParameter_Band4Level = "Band4Level";
const juce::String kParameter_Band5Level = "Band5Level";
const juce::String kParameter_Band6Level = "Band6Level";
const juce::String kParameter_Band7Level = "Band7Level";
const juce::String kParameter_Band8Level = "Band8Level";

/** The kBands band levels in band order, lowest band first. */
const juce::StringArray kBandLevelParameters { kParameter_Band1Level, kParameter_Band2Level, kParameter_Band3Level,
                                               kParameter_Band4Level, kParameter_Band5Level, kParameter_Band6Level,
                                               kParameter_Band7Level, kParameter_Band8Level };

// The preset root is the one text that differs between the Linux and the Windows build.
const juce::String kLinuxPresetRoot = "~/.local/share/";
const juce::String kWindowsPresetRoot = "C:/Program Files/Common Files/";

#if JUCE_WINDOWS
const juce::String kPresetRoot = kWindowsPresetRoot;
#else
const juce::String kPresetRoot = kLinuxPresetRoot;
#endif

// Product texts.
const juce::String kManufacturer = "Korvelin";
const juce::String kProductName = "Quindle v4";
const juce::String kProductVersion = "4.0.1";
const juce::String kPresetExtension = "*.kq";

// These two have internal linkage like the constants they read: an inline function shared between
// files would build one file's paths from another file's strings, which may not exist yet.

/** The product's preset folder under a preset root; fixed text, nothing is looked up or normalised. */
static inline juce::String productPresetPathFor (const juce::String& presetRoot)
{
    return presetRoot + kManufacturer + "/" + kProductName + "/Presets";
}

/** The default preset inside a product preset folder. */
static inline juce::String defaultPresetPathFor (const juce::String& productPresetPath)
{
    return productPresetPath + "/Factory/Default.kq";
}

const juce::String kProductPresetPath = productPresetPathFor (kPresetRoot);
const juce::String kDefaultPresetPath = defaultPresetPathFor (kProductPresetPath);

} // namespace korvelin

#pragma once

#include "KorvelinTemplateAudioProcessor.h"

#include <functional>
#include <vector>

/** The factory presets that ship with the plug-in, described as settings of a fresh processor.

    Both the generator that writes presets/Factory and the test that keeps those files honest build
    each preset from here, so the shipped files are always exactly what the plug-in's own writer makes
    of these settings.
*/
namespace factory_presets
{
using namespace korvelin;

using Gate = std::function<float (int lane, int step)>;

/** One factory preset: its file name without extension, and what it changes on a fresh processor. */
struct Preset
{
    const char* name;
    std::function<void (KorvelinTemplateAudioProcessor&)> apply;
};

inline void setParameter (KorvelinTemplateAudioProcessor& processor, const juce::String& identifier, float plainValue)
{
    if (auto* parameter = processor.getParameterSet().getParameter (identifier))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline void setPattern (KorvelinTemplateAudioProcessor& processor, int patternIndex, int length, const Gate& gate)
{
    auto* store = processor.getPatternStore();
    store[pattern::lengthIndex (patternIndex)].store ((float) length);

    for (int lane = 0; lane < pattern::kLanes; ++lane)
        for (int step = 0; step < pattern::kSteps; ++step)
            store[pattern::gateIndex (patternIndex, lane, step)].store (gate (lane, step));
}

inline float openWhen (bool condition) { return condition ? pattern::kGateOpen : pattern::kGateClosed; }

/** Ducks on every beat like a side-chained compressor; the low bands pump hardest. */
inline void floorPump (KorvelinTemplateAudioProcessor& processor)
{
    setParameter (processor, kParameter_GateLag, 60.0f);
    setParameter (processor, kParameter_Band1Level, 120.0f);
    setParameter (processor, kParameter_Band2Level, 110.0f);

    setPattern (processor, 0, 16, [] (int lane, int step) { return openWhen (step % (lane < 4 ? 4 : 8) != 0); });
    setPattern (processor, 1, 32, [] (int, int step) { return openWhen (step % 8 != 0); });
}

/** Low bands steady, the top bands sparkling in short, sparse, resonant bursts spread wide. */
inline void highShimmer (KorvelinTemplateAudioProcessor& processor)
{
    setParameter (processor, kParameter_SequencerRateD, 32.0f);
    setParameter (processor, kParameter_GateTime, 40.0f);
    setParameter (processor, kParameter_GateLag, 3.0f);
    setParameter (processor, kParameter_FilterType, 2.0f);
    setParameter (processor, kParameter_FilterResonance, 65.0f);
    setParameter (processor, kParameter_FilterSpread, 70.0f);
    setParameter (processor, kParameter_Band7Level, 130.0f);
    setParameter (processor, kParameter_Band8Level, 140.0f);

    setPattern (processor, 0, 32, [] (int lane, int step) { return openWhen (lane < 4 || (step * 5 + lane * 3) % 7 == 0); });
    setPattern (processor, 1, 32, [] (int lane, int step) { return openWhen (lane < 5 || (step * 3 + lane) % 5 == 0); });
}

/** A syncopated 3-3-4-2-4 figure with heavy swing and tied steps; odd lanes answer two steps later. */
inline void swingGate (KorvelinTemplateAudioProcessor& processor)
{
    setParameter (processor, kParameter_SequencerSwing, 66.0f);
    setParameter (processor, kParameter_GateTie, 1.0f);
    setParameter (processor, kParameter_GateTime, 75.0f);
    setParameter (processor, kParameter_GateLag, 12.0f);

    const auto figure = [] (int step) { return step == 0 || step == 3 || step == 6 || step == 10 || step == 12; };
    setPattern (processor, 0, 16, [figure] (int lane, int step) { return openWhen (figure ((step + (lane % 2) * 14) % 16)); });
    setPattern (processor, 1, 16, [figure] (int, int step) { return openWhen (figure (step % 16)); });
}

/** Slow eighth-note triplets rolling up through the bands under a gentle filter and long lag. */
inline void tripletDrift (KorvelinTemplateAudioProcessor& processor)
{
    setParameter (processor, kParameter_SequencerRateD, 12.0f);
    setParameter (processor, kParameter_GateLag, 150.0f);
    setParameter (processor, kParameter_FilterType, 1.0f);
    setParameter (processor, kParameter_FilterFrequency, 20.0f);
    setParameter (processor, kParameter_FilterResonance, 40.0f);
    setParameter (processor, kParameter_FilterSpread, -40.0f);

    setPattern (processor, 0, 12, [] (int lane, int step) { return openWhen ((step + 2 * lane) % 6 < 2); });
    setPattern (processor, 1, 12, [] (int lane, int step) { return openWhen ((step + 24 - 2 * lane) % 6 < 3); });
}

/** One band at a time, sweeping up the spectrum; the second pattern sweeps back down. */
inline void bandChase (KorvelinTemplateAudioProcessor& processor)
{
    setParameter (processor, kParameter_GateLag, 20.0f);
    setParameter (processor, kParameter_FilterLevel, 120.0f);

    setPattern (processor, 0, 8, [] (int lane, int step) { return openWhen (step % 8 == lane); });
    setPattern (processor, 1, 8, [] (int lane, int step) { return openWhen (step % 8 == 7 - lane); });
}

/** Every factory preset; "Default" holds the processor's own defaults. */
inline const std::vector<Preset>& all()
{
    static const std::vector<Preset> presets {
        { "Default", [] (KorvelinTemplateAudioProcessor&) {} },
        { "Floor Pump", floorPump },
        { "High Shimmer", highShimmer },
        { "Swing Gate", swingGate },
        { "Triplet Drift", tripletDrift },
        { "Band Chase", bandChase },
    };

    return presets;
}

inline juce::File fileFor (const juce::File& folder, const Preset& preset)
{
    return folder.getChildFile (juce::String (preset.name) + ".kq");
}

/** Builds the preset on a fresh processor and saves it with the plug-in's preset writer. */
inline bool write (const Preset& preset, const juce::File& folder)
{
    KorvelinTemplateAudioProcessor processor;
    preset.apply (processor);

    const auto file = fileFor (folder, preset);
    processor.getPresetManager().savePreset (file);
    return processor.getPresetManager().getCurrentPresetPath() == file.getFullPathName();
}

/** Writes every factory preset into the folder, creating it; false if any could not be written. */
inline bool writeAll (const juce::File& folder)
{
    if (! folder.createDirectory())
        return false;

    for (const auto& preset : all())
        if (! write (preset, folder))
            return false;

    return true;
}

} // namespace factory_presets

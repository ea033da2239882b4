#include "KorvelinTemplateAudioProcessor.h"
#include "support/TemporaryHome.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// Feeds arbitrary bytes to everything that reads outside input: the host-state callback (as the raw
// block and wrapped in a well-formed container) and preset loading. Any crash, sanitizer report or a
// pattern store left outside its ranges is a finding.

namespace
{
/** One long-lived processor, as in a host that keeps restoring states into the same instance. */
struct FuzzedInstance
{
    FuzzedInstance()
    {
        // Without a display the incompatible-preset warning cannot be shown; it is formed and dropped.
        processor.getPresetManager().setAlertPresenter ([] (const juce::MessageBoxOptions&) {});
    }

    // First: the processor's managers must never see the real user's home.
    test_support::TemporaryHome home { "quindle-fuzz-home" };
    juce::ScopedJuceInitialiser_GUI framework;
    KorvelinTemplateAudioProcessor processor;
    juce::File presetFile = home.getFolder().getChildFile ("Fuzzed.kq");

    JUCE_DECLARE_NON_COPYABLE (FuzzedInstance)
};

FuzzedInstance* instance = nullptr;

void destroyInstance()
{
    delete instance;
    instance = nullptr;
}

void requireValidStore (const std::atomic<float>* store)
{
    using namespace korvelin::pattern;

    for (int p = 0; p < kPatterns; ++p)
    {
        const auto length = store[lengthIndex (p)].load();

        if (! (std::isfinite (length) && length >= 1.0f && length <= (float) kSteps))
            __builtin_trap();
    }

    for (int i = kPatterns; i < kStoreSize; ++i)
    {
        const auto gate = store[i].load();

        if (! (std::isfinite (gate) && gate >= 0.0f && gate <= 1.0f))
            __builtin_trap();
    }
}
} // namespace

// libFuzzer's entry points: it ships no header that declares them.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    instance = new FuzzedInstance();
    std::atexit (destroyInstance);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max() - 16)
        return 0;

    auto& processor = instance->processor;

    processor.setStateInformation (data, (int) size);

    juce::MemoryOutputStream container;
    container.write ("VC2!", 4);
    container.writeInt ((int) size);
    container.write (data, size);
    container.writeByte (0);
    processor.setStateInformation (container.getData(), (int) container.getDataSize());

    instance->presetFile.replaceWithData (data, size);
    processor.getPresetManager().loadPreset (instance->presetFile);

    requireValidStore (processor.getPatternStore());
    return 0;
}

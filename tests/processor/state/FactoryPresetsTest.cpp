/*
 * Checks the factory presets in the source tree against the code that writes them, then loads each
 * one into a processor. Both tests locate the folder through an environment variable, so it must
 * be set when they run.
 */
#include "StateTestSupport.h"

#include "tools/FactoryPresets.h"

using namespace state_test;

namespace
{
juce::File shippedFactoryFolder()
{
    const auto* sourceDir = std::getenv ("QUINDLE_SOURCE_DIR");
    return sourceDir != nullptr ? juce::File (juce::String (sourceDir)).getChildFile ("presets").getChildFile ("Factory") : juce::File();
}
} // namespace

TEST (FactoryPresets, ShippedFilesAreWhatTheWriterMakes)
{
    const auto shipped = shippedFactoryFolder();
    ASSERT_TRUE (shipped.isDirectory()) << "QUINDLE_SOURCE_DIR must name the repository";

    TemporaryFolder regenerated;
    ASSERT_TRUE (factory_presets::writeAll (regenerated.getFolder()));

    // Blocks are equal only if size and bytes match, so even a changed line ending fails here.
    for (const auto& preset : factory_presets::all())
    {
        SCOPED_TRACE (preset.name);
        juce::MemoryBlock expected, actual;
        ASSERT_TRUE (factory_presets::fileFor (shipped, preset).loadFileAsData (actual)) << "not shipped";
        ASSERT_TRUE (factory_presets::fileFor (regenerated.getFolder(), preset).loadFileAsData (expected));
        EXPECT_TRUE (actual == expected) << "regenerate with: cmake --build <build dir> --target factory_presets";
    }

    // The loop above would overlook a surplus file in the folder; comparing the counts catches it.
    EXPECT_EQ (shipped.findChildFiles (juce::File::findFiles, false, kPresetExtension).size(), (int) factory_presets::all().size());
}

TEST (FactoryPresets, EveryShippedPresetLoads)
{
    const auto presets = shippedFactoryFolder().findChildFiles (juce::File::findFiles, false, kPresetExtension);
    // Without this check an unset variable or empty folder would let the loop pass without testing
    // a file.
    ASSERT_FALSE (presets.isEmpty());

    KorvelinTemplateAudioProcessor defaults;

    for (const auto& file : presets)
    {
        SCOPED_TRACE (file.getFileName());
        // A new processor for each file keeps values from the previous preset out of the
        // comparison.
        KorvelinTemplateAudioProcessor processor;
        int alerts = 0;
        processor.getPresetManager().setAlertPresenter ([&alerts] (const juce::MessageBoxOptions&) { ++alerts; });

        processor.getPresetManager().loadPreset (file);

        EXPECT_EQ (alerts, 0);
        EXPECT_EQ (processor.getPresetManager().getCurrentPresetPath(), file.getFullPathName());

        const bool isDefault = file.getFileNameWithoutExtension() == "Default";
        const bool holdsDefaults = parameterSnapshot (processor) == parameterSnapshot (defaults)
                                && storeSnapshot (processor) == storeSnapshot (defaults);
        // Works both ways: "Default" must equal an untouched processor, and every other preset
        // must differ from it in at least one value.
        EXPECT_EQ (holdsDefaults, isDefault);

        for (int p = 0; p < pattern::kPatterns; ++p)
        {
            EXPECT_GE (lengthOf (processor, p), 1.0f);
            EXPECT_LE (lengthOf (processor, p), 32.0f);
        }
    }
}

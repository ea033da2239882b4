/*
 * Pins the preset paths, product texts and parameter names that the rest of the program reads as
 * constants. Both platform roots are checked on each build by passing them to the path functions,
 * while the constants built from the root are checked for the current platform alone.
 */
#include "parameters/ProductConstants.h"

#include <gtest/gtest.h>

using namespace korvelin;

TEST (ProductConstants, PresetPathsForBothRoots)
{
    struct Case
    {
        juce::String root;
        const char* productPath;
        const char* defaultPath;
    };

    const Case cases[] = {
        { kLinuxPresetRoot, "~/.local/share/Korvelin/Quindle v4/Presets", "~/.local/share/Korvelin/Quindle v4/Presets/Factory/Default.kq" },
        { kWindowsPresetRoot, "C:/Program Files/Common Files/Korvelin/Quindle v4/Presets",
          "C:/Program Files/Common Files/Korvelin/Quindle v4/Presets/Factory/Default.kq" },
    };

    for (const auto& c : cases)
    {
        const auto productPath = productPresetPathFor (c.root);
        EXPECT_EQ (productPath, c.productPath);
        EXPECT_EQ (defaultPresetPathFor (productPath), c.defaultPath);
        // Paths use forward slashes under the Windows root too.
        EXPECT_FALSE (productPath.containsChar ('\\'));
    }
}

TEST (ProductConstants, ThisBuildUsesItsPlatformRoot)
{
   #if JUCE_WINDOWS
    EXPECT_EQ (kPresetRoot, kWindowsPresetRoot);
   #else
    EXPECT_EQ (kPresetRoot, kLinuxPresetRoot);
   #endif
    // The constants have to agree with the functions tested above, or a build would look for
    // presets in a different folder than those functions name.
    EXPECT_EQ (kProductPresetPath, productPresetPathFor (kPresetRoot));
    EXPECT_EQ (kDefaultPresetPath, kProductPresetPath + "/Factory/Default.kq");
}

TEST (ProductConstants, ProductTexts)
{
    EXPECT_EQ (kManufacturer, "Korvelin");
    EXPECT_EQ (kProductName, "Quindle v4");
    EXPECT_EQ (kProductVersion, "4.0.1");
    // This is a wildcard pattern for matching files, not a bare suffix.
    EXPECT_EQ (kPresetExtension, "*.kq");
    EXPECT_EQ (kParameter_SequencerRateN, "SequencerRateNum");
    EXPECT_EQ (kParameter_SequencerRateD, "SequencerRateDenom");

    // The build configuration hands the wrappers the same texts the code uses.
    EXPECT_EQ (juce::String (JucePlugin_Manufacturer), kManufacturer);
    EXPECT_EQ (juce::String (JucePlugin_Name), kProductName);
    EXPECT_EQ (juce::String (JucePlugin_VersionString), kProductVersion);
}

/*
 * Checks when PreferenceManager writes its settings file and what it reads back, by looking at the
 * file itself under a temporary home. The fixture holds the home for the whole test, so managers
 * created in a test body are gone before it is.
 */
#include "StateTestSupport.h"

#include "state/PreferenceManager.h"

using namespace state_test;

namespace
{
class Preferences : public ::testing::Test
{
protected:
    juce::File settingsFile() const
    {
        return home.getFolder().getChildFile ("Korvelin").getChildFile ("Quindle v4").getChildFile ("Quindle v4.settings");
    }

    /** The key and value pairs the settings file holds. */
    juce::StringPairArray storedValues() const
    {
        // Passing false makes the keys case-sensitive. With JUCE's default, "EditorScale" and
        // "editorscale" would share one entry and KeysAreCaseSensitive would count 1 instead of 2.
        juce::StringPairArray values (false);

        // A missing or unparsable file gives a null pointer, and the result is then an empty
        // array.
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

        return values;
    }

    TemporaryHome home;
};
} // namespace

TEST_F (Preferences, ConstructionTouchesNoFile)
{
    {
        // The scope ends the manager's life before the check, so a write made on destruction would
        // be noticed too.
        PreferenceManager preferences;
    }

    EXPECT_FALSE (home.getFolder().getChildFile ("Korvelin").exists());
}

TEST_F (Preferences, FirstWriteCreatesTheFileAtOnceWithTheOneKey)
{
    PreferenceManager preferences;
    preferences.setPreference ("EditorScale", 1.5);

    // The manager is still alive here, so the value cannot have reached the file through its
    // destructor.
    ASSERT_TRUE (settingsFile().existsAsFile());
    const auto values = storedValues();
    EXPECT_EQ (values.size(), 1);
    EXPECT_EQ (values["EditorScale"], "1.5");
    EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.5);
}

TEST_F (Preferences, ValuesSurviveTheManager)
{
    {
        PreferenceManager preferences;
        preferences.setPreference ("EditorScale", 1.25);
    }

    // This manager has only the file to learn 1.25 from; the differing fallback of 1.0 would
    // reveal a lost value.
    PreferenceManager later;
    EXPECT_EQ (later.getPreference ("EditorScale", 1.0), 1.25);
    EXPECT_EQ (later.getPreference ("NeverWritten", 0.75), 0.75);
}

TEST_F (Preferences, AnUnchangedValueLeavesTheFileUntouched)
{
    PreferenceManager preferences;
    preferences.setPreference ("EditorScale", 1.5);

    // Mark the file: a rewrite would lose the mark.
    const auto marked = settingsFile().loadFileAsString().replace ("<PROPERTIES>", "<PROPERTIES><!-- mark -->");
    ASSERT_TRUE (settingsFile().replaceWithText (marked));

    preferences.setPreference ("EditorScale", 1.5);
    EXPECT_EQ (settingsFile().loadFileAsString(), marked);

    preferences.setPreference ("EditorScale", 2.0);
    // The changed value does rewrite the file, which shows that the mark would have vanished on a
    // write for the repeated 1.5.
    EXPECT_FALSE (settingsFile().loadFileAsString().contains ("mark"));
    EXPECT_EQ (storedValues()["EditorScale"], "2.0");
}

TEST_F (Preferences, KeysAreCaseSensitive)
{
    PreferenceManager preferences;
    preferences.setPreference ("EditorScale", 1.5);

    EXPECT_EQ (preferences.getPreference ("editorscale", 1.0), 1.0);

    preferences.setPreference ("editorscale", 0.8);
    EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.5);
    EXPECT_EQ (preferences.getPreference ("editorscale", 1.0), 0.8);
    EXPECT_EQ (storedValues().size(), 2);
}

TEST_F (Preferences, AnUnreadableFileGivesDefaultsAndIsNotTouched)
{
    const juce::String garbage = "this is no settings file \x01\x02";
    // The folder must exist first, as no manager has created it yet.
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText (garbage));

    {
        PreferenceManager preferences;
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.0);
        preferences.setPreference ("EditorScale", 1.75);
        // The 1.75 is not kept in memory either: the getter still returns the caller's fallback.
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.0);
    }

    // Read after the manager is destroyed, so a late save would show up as well.
    EXPECT_EQ (settingsFile().loadFileAsString(), garbage);
}

TEST_F (Preferences, TheProcessorsManagerWritesIntoTheUsersHome)
{
    KorvelinTemplateAudioProcessor processor;
    processor.getPreferenceManager().setPreference ("EditorScale", 1.1);

    EXPECT_EQ (storedValues()["EditorScale"], "1.1");
}

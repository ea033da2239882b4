#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvelin
{
/** Keeps the plug-in's settings that live outside the host's project, such as the editor scale.

    It wraps the framework's application-properties store in one small XML file per user
    (~/Korvelin/Quindle v4/Quindle v4.settings on Linux). Nothing is read before the first preference
    is asked for or set; a set preference is on disk when setPreference returns. Keys are
    case-sensitive. A settings file that exists but cannot be read is left alone: preferences then read
    as their defaults and changes are not kept. Message thread only.
*/
class PreferenceManager
{
public:
    /** Sets up where the settings file lives; opens no file. */
    PreferenceManager();

    /** Writes anything still pending, then closes the settings files. */
    ~PreferenceManager();

    /** Stores the value under the key and writes the file at once if the value changed. */
    void setPreference (const juce::String& key, double value);

    /** The value stored under the key, or the default when there is none or the file is unreadable. */
    double getPreference (const juce::String& key, double defaultValue);

private:
    /** The user's settings, or null when the file exists but cannot be read. */
    juce::PropertiesFile* getReadableUserSettings();

    const juce::String manufacturerName { "Korvelin" };
    const juce::String productName { "Quindle v4" };
    juce::ApplicationProperties properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferenceManager)
};

} // namespace korvelin

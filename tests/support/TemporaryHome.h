#pragma once

#include "support/TemporaryFolder.h"

#include <optional>
#include <string>

namespace test_support
{
/** HOME pointed at a fresh temporary folder of its own for the life of the object, so that the
    preferences file and the preset folders ("~/...") land there and never in the real user's home.
    The HOME before it comes back afterwards and the folder goes away.

    Every test program runs inside one from its first line; a test that needs an empty home of its own
    makes another one, declared before the processor whose managers read HOME.
*/
class TemporaryHome
{
public:
    explicit TemporaryHome (const juce::String& prefix = "quindle-home") : folder (prefix)
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        ::setenv ("HOME", folder.getFolder().getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previousHome.has_value())
            ::setenv ("HOME", previousHome->c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

    const juce::File& getFolder() const noexcept { return folder.getFolder(); }

    /** Where the preference manager keeps its file on Linux. */
    juce::File settingsFile() const { return getFolder().getChildFile ("Korvelin/Quindle v4/Quindle v4.settings"); }

    /** The product's preset root on Linux, "~/.local/share/Korvelin/Quindle v4/Presets", in this home. */
    juce::File presetRoot() const { return getFolder().getChildFile (".local/share/Korvelin/Quindle v4/Presets"); }

private:
    std::optional<std::string> previousHome;
    TemporaryFolder folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

} // namespace test_support

#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_support
{
/** A folder in the temporary directory that belongs to this object alone, removed with everything in
    it when the object goes.

    Test processes run side by side. A name that is first looked up and then created can be taken by
    two of them at once; mkdtemp picks the name and creates the folder in one step, so no other process,
    and no other object in this one, can have the same folder.
*/
class TemporaryFolder
{
public:
    /** Creates "<prefix>-XXXXXX" (six random characters) in $TMPDIR, or /tmp without one. */
    explicit TemporaryFolder (const juce::String& prefix = "quindle")
    {
        const auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile (prefix + "-XXXXXX")
                                 .getFullPathName()
                                 .toStdString();

        std::vector<char> name (pattern.begin(), pattern.end());
        name.push_back ('\0');

        // Without a folder of its own no test can run without disturbing others: stop at once.
        if (::mkdtemp (name.data()) == nullptr)
        {
            std::perror (("cannot create a temporary folder " + pattern).c_str());
            std::abort();
        }

        folder = juce::File (juce::String::fromUTF8 (name.data()));
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& getFolder() const noexcept { return folder; }
    juce::File getChildFile (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};

} // namespace test_support

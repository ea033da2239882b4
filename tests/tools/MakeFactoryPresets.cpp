#include "FactoryPresets.h"

#include <iostream>

// Writes the factory presets into the folder named on the command line (normally presets/Factory).
int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: MakeFactoryPresets <folder>" << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));

    if (! factory_presets::writeAll (folder))
    {
        std::cerr << "could not write the factory presets into " << folder.getFullPathName() << std::endl;
        return 1;
    }

    return 0;
}

/*
 * Both preference calls fetch the settings through getReadableUserSettings, so a null there turns
 * a read into the caller's default and a write into nothing. The constructor only hands over
 * storage options; the first fetch opens the file.
 */
#include "PreferenceManager.h"

namespace korvelin
{
PreferenceManager::PreferenceManager()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = ".settings";
    options.folderName = manufacturerName + "/" + productName + "/";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Rarely matters, since setPreference saves straight after setting the value and leaves no
    // change waiting for this delay.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

    properties.setStorageParameters (options);
}

PreferenceManager::~PreferenceManager()
{
    properties.saveIfNeeded();
    properties.closeFiles();
}

juce::PropertiesFile* PreferenceManager::getReadableUserSettings()
{
    // A file that does not exist yet counts as valid, so a first run can still store preferences.
    auto* settings = properties.getUserSettings();
    return settings != nullptr && settings->isValidFile() ? settings : nullptr;
}

void PreferenceManager::setPreference (const juce::String& key, double value)
{
    if (auto* settings = getReadableUserSettings())
    {
        settings->setValue (key, value);
        settings->saveIfNeeded();
    }
}

double PreferenceManager::getPreference (const juce::String& key, double defaultValue)
{
    if (auto* settings = getReadableUserSettings())
        return settings->getDoubleValue (key, defaultValue);

    return defaultValue;
}

} // namespace korvelin

/*
 * Turns clicks in the preset bar into calls on the preset manager and shows the resulting name.
 * The arrow buttons call the manager directly, while loading and saving go through launch, which
 * opens a dialog whose callback passes the chosen file on. None of these paths touches the name:
 * it is set once in the constructor and afterwards only in changeListenerCallback, when the
 * manager reports a change. Both dialogs share one chooser, so opening one closes the other.
 */
#include "PresetController.h"

#include "look/Colours.h"
#include "look/ControlConventions.h"
#include "parameters/ProductConstants.h"

namespace korvelin
{
namespace
{
// The icons of the preset bar, as the shape button draws them.
constexpr int kPreviousShape = 2;
constexpr int kNextShape = 3;
constexpr int kSaveShape = 4;
constexpr int kLoadShape = 5;
} // namespace

PresetController::PresetController (juce::Component& panelToUse, PresetManager& manager, int width)
    : panel (panelToUse),
      presetManager (manager)
{
    nameButton.setBounds (200, 15, width - 400, 20);
    nameButton.setText (presetManager.getCurrentPresetName());
    panel.addAndMakeVisible (nameButton);

    // At the design width of 840 the icons start at x = 729, 754, 779 and 806, and the last one
    // ends 14 pixels before the right edge; the name spans 200 to 640.
    placeIconButton (previousButton, kPreviousShape, { width - 111, 16, 20, 20 });
    placeIconButton (nextButton, kNextShape, { width - 86, 16, 20, 20 });
    placeIconButton (loadButton, kLoadShape, { width - 61, 16, 20, 20 });
    placeIconButton (saveButton, kSaveShape, { width - 34, 16, 20, 20 });

    presetManager.addChangeListener (this);
    nameButton.addMouseListener (this, false);

    loadCallback = [this] (const juce::FileChooser& chooser)
    {
        // A cancelled dialog still calls back, with an empty file, which must not reach the
        // manager.
        const auto file = chooser.getResult();

        if (file != juce::File())
            presetManager.loadPreset (file);
    };

    saveCallback = [this] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();

        if (file != juce::File())
            presetManager.savePreset (file);
    };
}

PresetController::~PresetController()
{
    // The manager is held by reference, so a registration left behind would point at a destroyed
    // listener.
    presetManager.removeChangeListener (this);
    nameButton.removeMouseListener (this);
}

void PresetController::placeIconButton (Korvelin_ShapeButton& button, int shape, juce::Rectangle<int> bounds)
{
    button.setBounds (bounds);
    button.setShape (shape);
    setColours (button, { { ControlColourId::button0, Colours::white }, { ControlColourId::button1, Colours::grey } });
    button.addListener (this);
    panel.addAndMakeVisible (button);
}

void PresetController::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        openSavePresetDialog();

    if (button == &previousButton)
        presetManager.loadPreviousPreset();

    if (button == &nextButton)
        presetManager.loadNextPreset();

    if (button == &loadButton)
        openLoadPresetDialog (false);
}

void PresetController::changeListenerCallback (juce::ChangeBroadcaster*)
{
    nameButton.setText (presetManager.getCurrentPresetName());
}

void PresetController::mouseDown (const juce::MouseEvent& event)
{
    // Ctrl is tested first, so Ctrl and Alt together reveal the file and open no dialog.
    if (event.mods.isCtrlDown())
        PresetManager::fileForPath (presetManager.getCurrentPresetPath()).revealToUser();
    else if (event.mods.isAltDown())
        openLoadPresetDialog (false);
    else
        openLoadPresetDialog (true);
}

void PresetController::openSavePresetDialog()
{
    launch ("Save Preset", getSaveDialogStart(), kSaveDialogFlags, saveCallback);
}

void PresetController::openLoadPresetDialog (bool startAtCurrentPreset)
{
    launch ("Load Preset", getLoadDialogStart (startAtCurrentPreset), kLoadDialogFlags, loadCallback);
}

void PresetController::launch (const juce::String& title, const juce::File& start, int flags,
                               const std::function<void (const juce::FileChooser&)>& callback)
{
    // Only the dialog opened last may call back: the one it replaces is closed first.
    fileChooser.reset();
    fileChooser = std::make_unique<juce::FileChooser> (title, start, kPresetExtension, true);
    // launchAsync returns while the dialog is still open, so the chooser has to live in a member;
    // a local one would be destroyed here and take its dialog with it.
    fileChooser->launchAsync (flags, callback);
}

juce::File PresetController::getSaveDialogStart() const
{
    return PresetManager::fileForPath (userFolderPathFor (presetManager.getCurrentPresetPath(), kPresetFolderSeparator));
}

juce::File PresetController::getLoadDialogStart (bool startAtCurrentPreset) const
{
    if (startAtCurrentPreset)
        return PresetManager::fileForPath (presetManager.getCurrentPresetPath());

    return juce::File (kProductPresetPath);
}

juce::String PresetController::userFolderPathFor (const juce::String& presetPath, const juce::String& separator)
{
    // With "/" as separator, "/Presets/Factory/Bass/A" becomes "/Presets/User/Bass/A", while
    // "/Presets/FactoryOld/A" stays as it is, because both separators must match.
    return presetPath.replace (separator + "Factory" + separator, separator + "User" + separator);
}

} // namespace korvelin

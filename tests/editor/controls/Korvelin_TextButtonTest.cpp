/*
 * Renders the button into an image and measures the white ink left on it, so position, font,
 * truncation and the empty case are judged by pixels. Each test sets bounds and text before
 * rendering, then works on the rectangle findInk returns; that rectangle must be non-empty before
 * its edges mean anything, hence the fatal assertions.
 */
#include "editor/ComponentTestSupport.h"
#include "look/Colours.h"
#include "look/Fonts.h"
#include "controls/Korvelin_TextButton.h"

using namespace component_test;
using korvelin::Korvelin_TextButton;

TEST (TextButton, CentresItsTextInTheTitleFont)
{
    Korvelin_TextButton button;
    button.setBounds (0, 0, 440, 20);
    // A different string goes into JUCE's own button text: if that were painted, the ink width
    // would no longer match the width of name.
    button.setButtonText ("framework text, never drawn");
    const juce::String name ("Factory Default Preset");
    button.setText (name);

    const auto image = render (button);
    const auto text = findInk (image, korvelin::Colours::white, image.getBounds(), juce::Colours::black, 0.3f);

    ASSERT_FALSE (text.isEmpty());
    // Half of the 440-pixel width.
    EXPECT_NEAR (middleX (text), 220.0f, 1.5f);
    // The ink is the string's advance less the outer side bearings; a point more or less changes it by 8 %.
    EXPECT_NEAR ((float) text.getWidth(), korvelin::Fonts::title.getStringWidthFloat (name), 3.0f);
    EXPECT_EQ (button.getText(), name);
}

TEST (TextButton, EndsANameWiderThanItselfInAnEllipsis)
{
    Korvelin_TextButton button;
    button.setBounds (0, 0, 80, 20);
    // Far more letters than 80 pixels can hold, so the end has to be cut.
    button.setText ("WWWWWWWWWWWWWWWWWWWWWWWW");

    const auto image = render (button);
    const auto white = korvelin::Colours::white;
    const auto text = findInk (image, white, image.getBounds(), juce::Colours::black, 0.3f);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_LE (text.getRight(), 80);

    // A W reaches from the baseline to the cap height; the dots of an ellipsis sit on the baseline.
    const auto firstColumns = findInk (image, white, text.withWidth (5), juce::Colours::black, 0.3f);
    const auto lastColumns = findInk (image, white, text.withLeft (text.getRight() - 5), juce::Colours::black, 0.3f);
    EXPECT_GE (firstColumns.getHeight(), 7);
    EXPECT_LE (lastColumns.getHeight(), 3);
    EXPECT_GE (lastColumns.getY(), firstColumns.getBottom() - 3) << "the dots sit at the bottom of the letters";
}

TEST (TextButton, DrawsNothingWithoutAText)
{
    Korvelin_TextButton button;
    button.setBounds (0, 0, 100, 20);
    button.setButtonText ("framework text");
    // The threshold is 0.02 here instead of 0.3, so even faint traces count as ink.
    EXPECT_TRUE (findInk (render (button), korvelin::Colours::white, { 0, 0, 100, 20 }, juce::Colours::black, 0.02f).isEmpty());
}

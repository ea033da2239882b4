/*
 * Checks a label bound to a processor parameter: the text and look it starts with, how it follows
 * a change made on another thread, what mouse clicks trigger, and what it shows for an unknown
 * identifier. The label reads its text from the parameter set of a real processor, so the expected
 * strings are the parameter's own formatting of its value, such as 25.0 % for a normalised 0.25.
 */
#include "look/Colours.h"
#include "editor/ComponentTestSupport.h"
#include "look/Fonts.h"
#include "KorvelinTemplateAudioProcessor.h"
#include "controls/Korvelin_Label.h"

#include <gtest/gtest.h>

#include <thread>

using namespace component_test;
using korvelin::Korvelin_Label;

namespace
{
class LabelTest : public ::testing::Test
{
protected:
    LabelTest() { label.setBounds (0, 0, 80, 20); }

    juce::RangedAudioParameter& parameter() { return *processor.getParameterSet().getParameter ("FilterResonance"); }

    KorvelinTemplateAudioProcessor processor;
    // Declared after the processor whose parameter set it is built from, so it is also destroyed
    // before it.
    Korvelin_Label label { processor.getParameterSet(), "FilterResonance" };
};
} // namespace

TEST_F (LabelTest, ShowsTheParameterTextFromTheStart)
{
    EXPECT_EQ (label.getText(), "25.0 %");
    EXPECT_EQ (label.getFont().getTypefacePtr(), korvelin::Fonts::label.getTypefacePtr());
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), korvelin::Fonts::label.getHeight());
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), korvelin::Colours::white);

    // The text is drawn, in white, inside the middle of the box.
    const auto image = snapshot (label);
    EXPECT_GT (countInk (image, image.getBounds(), 127), 20);
    // Fifteen columns at either side must stay empty, which shows that the text is centred and
    // fits.
    EXPECT_EQ (countInk (image, { 0, 0, 15, 20 }, 127), 0);
    EXPECT_EQ (countInk (image, { 65, 0, 15, 20 }, 127), 0);

    // Antialiased edges are blends, so one pixel of exactly the label colour is looked for.
    bool sawWhite = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            sawWhite = sawWhite || image.getPixelAt (x, y) == korvelin::Colours::white;
    EXPECT_TRUE (sawWhite);
}

TEST_F (LabelTest, FollowsHostAutomation)
{
    std::thread audio ([this] { parameter().setValueNotifyingHost (0.5f); });
    audio.join();
    // The write has finished, but no message has been dispatched yet, so the old text still
    // stands.
    EXPECT_EQ (label.getText(), "25.0 %");

    runUntil ([this] { return label.getText() != "25.0 %"; }, 2000, 10);
    EXPECT_EQ (label.getText(), "50.0 %");

    // A different unit, through the parameter's own text.
    Korvelin_Label lag (processor.getParameterSet(), "GateLag");
    EXPECT_EQ (lag.getText(), "5.0 ms");
}

TEST_F (LabelTest, ClicksOnlyTellTheLabelsListeners)
{
    ChangeCounter<Korvelin_Label> counter;
    label.addListener (&counter);
    Mouse mouse { label, leftButton, 1 }; // every event holds the left button, a wheel turn one click

    mouse.down ({ 40.0f, 10.0f });
    mouse.up ({ 40.0f, 10.0f });
    // Called through the base class, where the handler is public; virtual dispatch still reaches
    // the label's override.
    static_cast<juce::Component&> (label).mouseDoubleClick (mouse.event ({ 40.0f, 10.0f }, leftButton, 2));
    mouse.down ({ 40.0f, 10.0f }, {}, 2);
    mouse.up ({ 40.0f, 10.0f });

    // Five mouse callbacks were made, yet two notifications are expected, one for each press and
    // release pair.
    EXPECT_EQ (counter.calls, 2);
    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_EQ (label.getText(), "25.0 %");
    EXPECT_FLOAT_EQ (parameter().getValue(), 0.25f);
    // The counter is a local and dies before the fixture's label.
    label.removeListener (&counter);
}

TEST_F (LabelTest, AnUnknownIdentifierShowsNothing)
{
    Korvelin_Label unbound (processor.getParameterSet(), "NoSuchParameter");
    EXPECT_TRUE (unbound.getText().isEmpty());
}

/*
 * Checks the editor's main panel, first against a table of its children and then by driving it.
 * The table lists the children in z-order, and an enum names positions in it, so the tests reach a
 * child by its index. The later tests change parameters, the pattern store or the play position
 * and look at what the children draw, hold or ask to repaint. The playhead and the menu's
 * visibility reach the children through the panel's timerCallback, which the tests call directly
 * for one exact tick or leave to the running timer. Every test opens the editor before it touches
 * the panel.
 */
#include "EditorTestSupport.h"

#include "look/Colours.h"
#include "look/ControlConventions.h"
#include "look/Fonts.h"
#include "pattern/Korvelin_Canvas.h"
#include "controls/Korvelin_DotSwitch.h"
#include "pattern/Korvelin_FrequencyDisplay.h"
#include "controls/Korvelin_Label.h"
#include "pattern/Korvelin_Menu.h"
#include "controls/Korvelin_MenuButton.h"
#include "pattern/Korvelin_PatternSelector.h"
#include "controls/Korvelin_RatioSelector.h"
#include "controls/Korvelin_Selector.h"
#include "controls/Korvelin_ShapeButton.h"
#include "controls/Korvelin_Slider.h"
#include "controls/Korvelin_TextButton.h"
#include "sequencer/PatternStore.h"
#include "parameters/ProductConstants.h"

#include <functional>
#include <set>
#include <vector>

namespace
{
using namespace korvelin;
using editor_test::EditorFixture;

enum class Kind
{
    textButton, shapeButton, caption, valueLabel, canvas, bandDisplay, slots, menuButton, menu,
    rateSelector, typeSelector, slider, tieSwitch
};

// Tells the kind by dynamic_cast, so a null child matches no kind. A value label is a juce::Label
// too, which is why the caption case also has to rule out Korvelin_Label; without that, every
// value label would pass as a caption. The switch has no default, so a compiler that warns about
// unhandled enumerators points here when a kind is added.
bool isKind (juce::Component* c, Kind kind)
{
    switch (kind)
    {
        case Kind::textButton:   return dynamic_cast<Korvelin_TextButton*> (c) != nullptr;
        case Kind::shapeButton:  return dynamic_cast<Korvelin_ShapeButton*> (c) != nullptr;
        case Kind::caption:      return dynamic_cast<juce::Label*> (c) != nullptr && dynamic_cast<Korvelin_Label*> (c) == nullptr;
        case Kind::valueLabel:   return dynamic_cast<Korvelin_Label*> (c) != nullptr;
        case Kind::canvas:       return dynamic_cast<Korvelin_Canvas*> (c) != nullptr;
        case Kind::bandDisplay:  return dynamic_cast<Korvelin_FrequencyDisplay*> (c) != nullptr;
        case Kind::slots:        return dynamic_cast<Korvelin_PatternSelector*> (c) != nullptr;
        case Kind::menuButton:   return dynamic_cast<Korvelin_MenuButton*> (c) != nullptr;
        case Kind::menu:         return dynamic_cast<Korvelin_Menu*> (c) != nullptr;
        case Kind::rateSelector: return dynamic_cast<Korvelin_RatioSelector*> (c) != nullptr;
        case Kind::typeSelector: return dynamic_cast<Korvelin_Selector*> (c) != nullptr;
        case Kind::slider:       return dynamic_cast<Korvelin_Slider*> (c) != nullptr;
        case Kind::tieSwitch:    return dynamic_cast<Korvelin_DotSwitch*> (c) != nullptr;
    }

    return false;
}

struct ColourSetting
{
    int id;
    juce::Colour colour;
};

// What one child must look like. Only the colours listed are checked, and a null text means that
// the text is not compared.
struct ChildRow
{
    Kind kind;
    juce::Rectangle<int> bounds;
    std::vector<ColourSetting> colours;
    const char* text = nullptr; // captions and title
};

constexpr int text = juce::Label::textColourId;
constexpr int b0 = ControlColourId::button0, b1 = ControlColourId::button1;
constexpr int v0 = ControlColourId::value0, v1 = ControlColourId::value1;
constexpr int p0 = ControlColourId::pattern0, p1 = ControlColourId::pattern1;
constexpr int m0 = ControlColourId::menu0, m1 = ControlColourId::menu1;

// The panel's children in z-order, at the design size of 840 x 426.
const std::vector<ChildRow>& panelLayout()
{
    // The order is part of the expectation: a row's index is the child's index in the panel, and a
    // later row lies above an earlier one. A slider's caption starts 4 pixels left of it and its
    // value label 4 pixels right, both 12 pixels higher. For Swing, the slider at (346, 381) gives
    // (342, 369) and (350, 369), so the two 20-pixel labels overlap the slider's top 8 pixels.
    static const std::vector<ChildRow> rows {
        { Kind::textButton,   { 200, 15, 440, 20 }, { { b0, Colours::white }, { b1, Colours::grey } } },
        { Kind::shapeButton,  { 729, 16, 20, 20 },  { { b0, Colours::white }, { b1, Colours::grey } } },
        { Kind::shapeButton,  { 754, 16, 20, 20 },  { { b0, Colours::white }, { b1, Colours::grey } } },
        { Kind::shapeButton,  { 779, 16, 20, 20 },  { { b0, Colours::white }, { b1, Colours::grey } } },
        { Kind::shapeButton,  { 806, 16, 20, 20 },  { { b0, Colours::white }, { b1, Colours::grey } } },
        { Kind::shapeButton,  { 0, 0, 20, 20 },     { { b0, Colours::grey }, { b1, Colours::white } } },
        { Kind::shapeButton,  { 820, 406, 20, 20 }, { { b0, Colours::grey }, { b1, Colours::white } } },
        { Kind::caption,      { 15, 15, 200, 20 },  { { text, Colours::grey } }, "Quindle 4.0.1 spectral sequencer" },
        { Kind::canvas,       { 0, 52, 840, 260 },  { { p0, Colours::blue }, { p1, Colours::darkBlue } } },
        { Kind::bandDisplay,  { 30, 52, 66, 260 },  { { v0, Colours::blue }, { v1, Colours::darkBlue } } },
        { Kind::slots,        { 28, 374, 176, 20 }, { { p0, Colours::white }, { p1, Colours::darkWhite } } },
        { Kind::menuButton,   { 212, 374, 35, 20 }, { { m1, Colours::white }, { m0, Colours::background } } },
        { Kind::rateSelector, { 259, 373, 64, 23 }, { { v1, Colours::white }, { v0, Colours::background } } },
        { Kind::slider,       { 346, 381, 120, 20 }, { { v1, Colours::white }, { v0, Colours::darkWhite } } },
        { Kind::caption,      { 342, 369, 120, 20 }, { { text, Colours::white } }, "Swing" },
        { Kind::valueLabel,   { 350, 369, 120, 20 }, { { text, Colours::white } } },
        { Kind::tieSwitch,    { 489, 381, 34, 20 },  { { m1, Colours::white }, { m0, Colours::darkWhite } } },
        { Kind::caption,      { 489, 369, 34, 20 },  { { text, Colours::white } }, "Tie" },
        { Kind::slider,       { 546, 381, 120, 20 }, { { v1, Colours::white }, { v0, Colours::darkWhite } } },
        { Kind::caption,      { 542, 369, 120, 20 }, { { text, Colours::white } }, "Time" },
        { Kind::valueLabel,   { 550, 369, 120, 20 }, { { text, Colours::white } } },
        { Kind::slider,       { 689, 381, 120, 20 }, { { v1, Colours::white }, { v0, Colours::darkWhite } } },
        { Kind::caption,      { 685, 369, 120, 20 }, { { text, Colours::white } }, "Lag" },
        { Kind::valueLabel,   { 693, 369, 120, 20 }, { { text, Colours::white } } },
        { Kind::menu,         { 259, 367, 550, 34 }, { { m1, Colours::white }, { m0, Colours::grey } } },
        { Kind::slider,       { 30, 341, 120, 20 },  { { v1, Colours::blue }, { v0, Colours::darkBlue } } },
        { Kind::caption,      { 26, 329, 120, 20 },  { { text, Colours::blue } }, "Frequency" },
        { Kind::valueLabel,   { 34, 329, 120, 20 },  { { text, Colours::blue } } },
        { Kind::typeSelector, { 173, 333, 64, 23 },  { { v1, Colours::blue }, { v0, Colours::background } } },
        { Kind::slider,       { 260, 341, 120, 20 }, { { v1, Colours::blue }, { v0, Colours::darkBlue } } },
        { Kind::caption,      { 256, 329, 120, 20 }, { { text, Colours::blue } }, "Resonance" },
        { Kind::valueLabel,   { 264, 329, 120, 20 }, { { text, Colours::blue } } },
        { Kind::slider,       { 403, 341, 120, 20 }, { { v1, Colours::blue }, { v0, Colours::darkBlue } } },
        { Kind::caption,      { 399, 329, 120, 20 }, { { text, Colours::blue } }, "Spread" },
        { Kind::valueLabel,   { 407, 329, 120, 20 }, { { text, Colours::blue } } },
        { Kind::slider,       { 546, 341, 120, 20 }, { { v1, Colours::blue }, { v0, Colours::darkBlue } } },
        { Kind::caption,      { 542, 329, 120, 20 }, { { text, Colours::blue } }, "Level" },
        { Kind::valueLabel,   { 550, 329, 120, 20 }, { { text, Colours::blue } } },
        { Kind::slider,       { 689, 341, 120, 20 }, { { v1, Colours::blue }, { v0, Colours::darkBlue } } },
        { Kind::caption,      { 685, 329, 120, 20 }, { { text, Colours::blue } }, "Mix" },
        { Kind::valueLabel,   { 693, 329, 120, 20 }, { { text, Colours::blue } } },
    };

    return rows;
}

// Positions in the panel's z-order of the children that the probes below look at.
enum Child
{
    // These values are row indices of panelLayout, so a row added or removed there shifts every
    // name after it. The gaps are the captions that no probe names: 22 is Lag, 30 Resonance, 33
    // Spread and 36 Level. The enum is unscoped so that its names convert to int for
    // getChildComponent and for the sets of expected children.
    nameButton = 0, scaleDown = 5, scaleUp = 6, title = 7, canvas = 8, bandDisplay = 9, slots = 10,
    menuButton = 11, rateSelector = 12, swingSlider = 13, swingCaption = 14, swingValue = 15,
    tieSwitch = 16, tieCaption = 17, timeSlider = 18, timeCaption = 19, timeValue = 20,
    lagSlider = 21, lagValue = 23, menu = 24, frequencySlider = 25, frequencyCaption = 26,
    frequencyValue = 27, typeSelector = 28, resonanceSlider = 29, resonanceValue = 31,
    spreadSlider = 32, spreadValue = 34, levelSlider = 35, levelValue = 37, mixSlider = 38,
    mixCaption = 39, mixValue = 40
};

using EditorPanel = EditorFixture;

TEST_F (EditorPanel, PlacesEveryControlAtItsDesignBoundsInZOrder)
{
    openEditor();
    const auto& rows = panelLayout();
    // Fatal on purpose: with a different number of children, the rows would no longer line up with
    // the panel's indices and the loop would report one mismatch after another.
    ASSERT_EQ (panel().getNumChildComponents(), (int) rows.size());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE ("child " + std::to_string (i));
        auto* child = panel().getChildComponent ((int) i);
        const auto& row = rows[i];

        EXPECT_TRUE (isKind (child, row.kind));
        EXPECT_EQ (child->getBounds(), row.bounds);
        EXPECT_EQ (child->isVisible(), row.kind != Kind::menu) << "only the pattern menu starts hidden";

        for (const auto& setting : row.colours)
        {
            EXPECT_EQ (child->findColour (setting.id), setting.colour) << juce::String::toHexString (setting.id);
        }

        if (row.text != nullptr)
        {
            EXPECT_EQ (dynamic_cast<juce::Label*> (child)->getText(), juce::String (row.text));
        }
    }
}

TEST_F (EditorPanel, LabelsFollowTheCaptionAndValueRules)
{
    openEditor();
    const auto& rows = panelLayout();

    for (size_t i = 0; i < rows.size(); ++i)
    {
        // The cast accepts captions and value labels alike and gives null for every other control,
        // which the loop skips.
        auto* label = dynamic_cast<juce::Label*> (panel().getChildComponent ((int) i));
        if (label == nullptr)
            continue;

        SCOPED_TRACE ("child " + std::to_string (i));
        bool interceptsSelf = false, interceptsChildren = false;
        label->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);

        // The title and the Tie caption are of kind caption as well, so they have to be tested for
        // by index before the general caption rule. They differ from the other captions in that
        // they take mouse clicks, which the click test below relies on.
        if (i == title)
        {
            EXPECT_EQ (label->getFont(), Fonts::title);
            EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::left));
            EXPECT_TRUE (interceptsSelf);
        }
        else if (i == tieCaption)
        {
            EXPECT_EQ (label->getFont(), Fonts::label);
            EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
            EXPECT_TRUE (interceptsSelf);
        }
        else if (rows[i].kind == Kind::caption)
        {
            EXPECT_EQ (label->getFont(), Fonts::label);
            EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::left));
            EXPECT_FALSE (interceptsSelf);
            EXPECT_FALSE (interceptsChildren);
        }
        else
        {
            EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::right));
            EXPECT_FALSE (interceptsSelf);
            EXPECT_FALSE (interceptsChildren);
        }
    }
}

// getComponentAt returns the topmost visible child that accepts a click at the point, so each case
// tests z-order, visibility and click interception together. Right and bottom edges are exclusive.
// The Tie caption spans y 369 to 388 and the switch begins at 381, so y = 388 belongs to the
// caption and y = 389 to the switch. In the same way the title, at x 15 with a width of 200, still
// owns x = 205 but no longer x = 215. The menu lies above the rate selector at (300, 385) but is
// hidden, so it is passed over.
TEST_F (EditorPanel, ClicksLandOnTheControlsTheLayoutPutsOnTop)
{
    openEditor();

    struct Case
    {
        juce::Point<int> at;
        int expectedChild;
        const char* why;
    };

    const Case cases[] = {
        { { 490, 373 }, tieCaption, "the top 8 pixels of the Tie switch lie under its caption" },
        { { 500, 388 }, tieCaption, "the caption ends 8 pixels below the switch's top edge" },
        { { 500, 389 }, tieSwitch, "below the caption the switch takes the click" },
        { { 350, 383 }, swingSlider, "a caption lets clicks through" },
        { { 460, 383 }, swingSlider, "a value label lets clicks through" },
        { { 30, 342 }, frequencySlider, "a filter-row caption lets clicks through" },
        { { 800, 345 }, mixSlider, "the Mix value label lets clicks through" },
        { { 205, 20 }, title, "the title lies over the left of the preset name" },
        { { 215, 20 }, nameButton, "right of the title the name button takes the click" },
        { { 50, 150 }, bandDisplay, "the band-level display lies over the grid's left margin" },
        { { 300, 150 }, canvas, "the grid" },
        { { 300, 385 }, rateSelector, "the closed menu leaves the rate selector free" },
        { { 10, 10 }, scaleDown, "scale-down corner" },
        { { 830, 416 }, scaleUp, "scale-up corner" },
    };

    for (const auto& c : cases)
    {
        auto* hit = panel().getComponentAt (c.at);
        EXPECT_EQ (hit, panel().getChildComponent (c.expectedChild)) << c.why;
    }
}

/** Each parameter changed on its own: the children whose drawing changed must be exactly its controls. */
TEST_F (EditorPanel, EachParameterMovesExactlyTheControlsBoundToIt)
{
    // Give every pattern a gate of its own, so that the grid shows which pattern is selected.
    auto* store = processor.getPatternStore();
    // Done before the editor opens, so that the first pictures already show these gates. Pattern
    // index 0 keeps its contents. The first probe selects pattern 4, which is index 3 in the
    // store, where gate (3, 3, 9) is now closed; if the patterns were all alike, the canvas would
    // look the same after the switch and drop out of the changed set.
    for (int p = 1; p < pattern::kPatterns; ++p)
        store[pattern::gateIndex (p, p, 3 * p)].store (pattern::kGateClosed);

    openEditor();

    struct Probe
    {
        juce::String id;
        float plainValue;
        std::set<int> controls;
    };

    // The changes add up, since no probe restores its parameter. The denominator probe, for
    // example, runs with pattern 4 selected and the numerator already at 3. A probe's value must
    // therefore differ visibly from the state that the probes before it leave behind, or its set
    // of changed children comes out empty.
    const Probe probes[] = {
        { kParameter_PatternNumber, 4.0f, { canvas, slots } },
        { kParameter_SequencerRateN, 3.0f, { rateSelector } },
        { kParameter_SequencerRateD, 12.0f, { canvas, rateSelector } },
        { kParameter_SequencerSwing, 70.0f, { swingSlider, swingValue } },
        { kParameter_GateTime, 30.0f, { timeSlider, timeValue } },
        { kParameter_GateTie, 1.0f, { tieSwitch } },
        { kParameter_GateLag, 150.0f, { lagSlider, lagValue } },
        { kParameter_FilterFrequency, 60.0f, { bandDisplay, frequencySlider, frequencyValue } },
        { kParameter_FilterType, 3.0f, { typeSelector } },
        { kParameter_FilterResonance, 80.0f, { resonanceSlider, resonanceValue } },
        { kParameter_FilterSpread, -50.0f, { spreadSlider, spreadValue } },
        { kParameter_FilterLevel, 40.0f, { levelSlider, levelValue } },
        { kParameter_FilterMix, 20.0f, { mixSlider, mixValue } },
        { kParameter_Band1Level, 180.0f, { bandDisplay } },
        { kParameter_Band2Level, 20.0f, { bandDisplay } },
        { kParameter_Band3Level, 180.0f, { bandDisplay } },
        { kParameter_Band4Level, 20.0f, { bandDisplay } },
        { kParameter_Band5Level, 180.0f, { bandDisplay } },
        { kParameter_Band6Level, 20.0f, { bandDisplay } },
        { kParameter_Band7Level, 180.0f, { bandDisplay } },
        { kParameter_Band8Level, 20.0f, { bandDisplay } },
    };

    // Each child is painted alone into its own transparent image. A value label that overlaps its
    // slider thus cannot make the slider look changed, and the hidden menu is compared as well.
    // Because this paints directly, it shows what a child would draw now and not whether the child
    // asked for a repaint; the repaint test further down covers that.
    const auto drawAll = [this]
    {
        std::vector<juce::Image> images;
        for (auto* c : panel().getChildren())
            images.push_back (component_test::snapshot (*c));
        return images;
    };

    auto before = drawAll();

    for (const auto& probe : probes)
    {
        setPlain (probe.id, probe.plainValue);
        const auto after = drawAll();

        std::set<int> changed;
        for (size_t i = 0; i < after.size(); ++i)
            if (! component_test::sameImage (before[i], after[i]))
                changed.insert ((int) i);

        EXPECT_EQ (changed, probe.controls) << probe.id;
        // The next probe is measured against this state, so that it sees its own change and none
        // of the earlier ones.
        before = after;
    }
}

TEST_F (EditorPanel, PatternMenuWorksOnTheSelectedPattern)
{
    openEditor();
    // The parameter counts patterns from 1 and the store from 0, so value 3 selects the pattern
    // that is read below as index 2.
    setPlain (kParameter_PatternNumber, 3.0f);

    auto& patternMenu = child<Korvelin_Menu> (menu);
    component_test::snapshot (patternMenu); // lays out the items

    ASSERT_EQ (patternMenu.getItemLabel (4), "Invert");
    const auto invert = patternMenu.getItemRange (4);
    // The point is the middle of the item's horizontal range and, at y = 17, of the menu's height
    // of 34. The menu is still hidden, but the event goes straight to its mouseDown handler, so
    // visibility plays no part. The press alone carries out the command; no release is sent.
    component_test::Mouse { patternMenu }.down ({ invert.getStart() + invert.getLength() * 0.5f, 17.0f });

    auto* store = processor.getPatternStore();
    EXPECT_EQ (store[pattern::gateIndex (2, 0, 0)].load(), pattern::kGateClosed) << "pattern 3 inverted";
    // The same gate in a pattern that is not selected serves as the control: it shows both that a
    // gate starts open and that Invert stays within one pattern.
    EXPECT_EQ (store[pattern::gateIndex (0, 0, 0)].load(), pattern::kGateOpen) << "pattern 1 untouched";
}

// Compares addresses and not contents: the three widgets must share the processor's own array, so
// that an edit made in one of them is seen by the processor and by the others.
TEST_F (EditorPanel, PatternWidgetsDrawTheProcessorsStore)
{
    openEditor();
    auto* store = processor.getPatternStore();

    EXPECT_EQ (child<Korvelin_Canvas> (canvas).patternStore, store);
    EXPECT_EQ (child<Korvelin_PatternSelector> (slots).patternStore, store);
    EXPECT_EQ (child<Korvelin_Menu> (menu).patternStore, store);
}

TEST_F (EditorPanel, TimerMovesThePlayheadToTheProcessorsStep)
{
    component_test::TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Runs one block at the given quarter-note position, which makes the processor work out its
    // current step. At 120 BPM and 48 kHz a beat is 24000 samples, so a block of 256 covers about
    // 0.011 of a beat. Position 1.3 is 5.2 steps of a quarter beat and the block ends near 1.311,
    // short of the next step at 1.5, so the whole block lies in step 5. Likewise 2.8 is 11.2 steps
    // and gives step 11.
    const auto playAt = [&] (double ppq)
    {
        playHead.ppq = ppq;
        buffer.clear();
        processor.processBlock (buffer, midi);
    };

    openEditor();
    auto& grid = child<Korvelin_Canvas> (canvas);

    // At the default rate of 1/16 a step is a quarter of a beat.
    playAt (1.3);
    ASSERT_EQ (processor.getCurrentStep(), 5);
    // A direct call, which needs no message loop and makes the following check independent of
    // timing.
    editor->getPanel().timerCallback();
    EXPECT_EQ (grid.currentStep, 5);

    // The running timer follows on its own.
    playAt (2.8);
    ASSERT_EQ (processor.getCurrentStep(), 11);
    EXPECT_TRUE (component_test::runUntil ([&] { return grid.currentStep == 11; }));

    // The play head is a local of this test while the processor belongs to the fixture and
    // outlives it, so the pointer has to be withdrawn before the test returns.
    processor.setPlayHead (nullptr);
}

TEST_F (EditorPanel, TimerRepaintsOnlyWhatChanged)
{
    component_test::TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    const auto playStep = [&] (int step)
    {
        // The offset of 0.05 puts the position a little past the step's start, clear of rounding
        // at the boundary: step 5 gives 1.30, and the step runs from 1.25 to 1.5.
        playHead.ppq = 0.25 * step + 0.05;
        buffer.clear();
        processor.processBlock (buffer, midi);
    };

    openEditor();
    auto* store = processor.getPatternStore();
    playStep (5);
    // This tick takes up the move to step 5 before the recorder is installed. The first case can
    // then expect a tick that repaints nothing, and the second has column 5 as the old playhead
    // column.
    editor->getPanel().timerCallback();

    // In the panel's pixels: the grid's cell in column s and row r, a slot's box, a band's bar.
    const auto cell = [] (int s, int r) { return juce::Rectangle<int> (108 + 22 * s, 88 + 28 * r, 20, 18); };
    // Slots count from 1 here and are 21.5 pixels apart, so some edges fall on half pixels and the
    // box is widened to whole ones. Slot 2 starts at 28 + 21.5 + 4 = 53.5 and ends at 71, which
    // becomes x 53 with a width of 18.
    const auto slotBox = [] (int k) { return juce::Rectangle<float> (28.0f + 21.5f * (float) (k - 1) + 4.0f, 376.0f, 17.5f, 16.0f).getSmallestIntegerContainer(); };
    // One pixel row through the middle of a band's cells, 9 pixels below the top of the 18-pixel
    // cell. Rows count from the top, so Band 3 is row 5, the third of eight from the bottom.
    const auto bar = [] (int row) { return juce::Rectangle<int> (30, 97 + 28 * row, 66, 1); };

    struct Case
    {
        const char* name;
        std::function<void()> make;
        std::vector<juce::Rectangle<int>> covered;
        std::vector<juce::Rectangle<int>> untouched;
    };

    // The cases run in order on the same processor and each keeps its effect, so the playhead
    // stays at step 6 after the second case. Covered areas must lie wholly inside what was
    // repainted, while untouched ones may not share a single pixel with it. The neighbours listed
    // as untouched are what catches a repaint that is too wide. Store index 2 goes with slot 3,
    // and index 0 with slot 1, the pattern on show.
    const Case cases[] = {
        { "a tick with nothing changed repaints nothing", [] {}, {}, { { 0, 0, 840, 426 } } },
        { "a new step repaints the old and the new playhead column", [&] { playStep (6); },
          { cell (5, 0), cell (5, 7), cell (6, 0), cell (6, 7) },
          { cell (4, 0), cell (4, 7), cell (7, 0), cell (7, 7), slotBox (1), bar (0) } },
        { "an edit of a pattern that is not shown repaints its slot", [&] { store[pattern::gateIndex (2, 4, 9)].store (0.0f); },
          { slotBox (3) },
          { slotBox (2), slotBox (4), cell (0, 0), cell (31, 7), bar (3) } },
        { "an edit of the shown pattern repaints the grid and its slot", [&] { store[pattern::gateIndex (0, 4, 9)].store (0.0f); },
          { { 0, 52, 840, 260 }, slotBox (1) },
          { slotBox (2), { 30, 341, 120, 20 } } },
        { "a band level from the host repaints its bar", [&] { setPlain (kParameter_Band3Level, 150.0f); },
          { bar (5) },
          { bar (4), bar (6), cell (0, 5), slotBox (1) } },
    };

    auto* recorder = new component_test::RepaintRecorder (panel());
    // The panel takes ownership here. The raw pointer is kept only to read the areas and is valid
    // until the cached image is replaced at the end of the test.
    panel().setCachedComponentImage (recorder);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared before the change and not after it, so that a repaint a control requests at once
        // when its parameter moves is counted together with those of the tick.
        recorder->areas.clear();

        c.make();
        editor->getPanel().timerCallback();

        for (const auto& area : c.covered)
            EXPECT_TRUE (recorder->areas.containsRectangle (area)) << area.toString();

        for (const auto& area : c.untouched)
            EXPECT_FALSE (recorder->areas.intersects (area)) << area.toString();
    }

    // Deletes the recorder and returns the panel to painting without a cached image, so the
    // recorder pointer must not be used past this line.
    panel().setCachedComponentImage (nullptr);
    processor.setPlayHead (nullptr);
}

// A press on the button only flips its isOpen flag; the panel's next timer tick carries the flag
// over to the menu's visibility. No message loop runs between the press and the direct
// timerCallback, so the running timer cannot get in first and the check that the menu is still
// hidden is reliable.
TEST_F (EditorPanel, MenuFollowsItsButtonWithinOneTick)
{
    openEditor();
    auto& button = child<Korvelin_MenuButton> (menuButton);
    auto& patternMenu = child<Korvelin_Menu> (menu);
    component_test::Mouse press { button };

    press.down ({ 5.0f, 5.0f });
    ASSERT_TRUE (button.isOpen);
    EXPECT_FALSE (patternMenu.isVisible()) << "only the timer shows the menu";
    editor->getPanel().timerCallback();
    EXPECT_TRUE (patternMenu.isVisible());
    // The click test finds the rate selector at this same point while the menu is closed. The next
    // point, (808, 400), is the last pixel inside the menu, whose right and bottom edges are at
    // 809 and 401.
    EXPECT_EQ (panel().getComponentAt (juce::Point<int> (300, 385)), &patternMenu) << "it covers the sequencer row";
    EXPECT_EQ (panel().getComponentAt (juce::Point<int> (808, 400)), &patternMenu);

    press.down ({ 5.0f, 5.0f });
    editor->getPanel().timerCallback();
    EXPECT_FALSE (patternMenu.isVisible());

    // And with the running timer.
    press.down ({ 5.0f, 5.0f });
    // runUntil dispatches messages until the condition holds, for at most 3 seconds, so here the
    // panel's own timer has to fire for the menu to appear and then to vanish.
    EXPECT_TRUE (component_test::runUntil ([&] { return patternMenu.isVisible(); }));
    press.down ({ 5.0f, 5.0f });
    EXPECT_TRUE (component_test::runUntil ([&] { return ! patternMenu.isVisible(); }));
}

} // namespace

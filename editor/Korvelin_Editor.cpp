#include "Korvelin_Editor.h"

#include "look/Colours.h"
#include "look/ControlConventions.h"
#include "look/Fonts.h"
#include "parameters/ProductConstants.h"

namespace korvelin
{
namespace
{
/** One coordinate of the panel's layout in design pixels: a number, or an edge of a child that an
    earlier row of the layout has placed, plus an offset. It is read when its own row is placed, so the
    edge is already where that earlier row put it.
*/
struct LayoutCoordinate
{
    enum class Edge
    {
        none,
        left,
        top,
        right
    };

    LayoutCoordinate (float value) : offset (value) {}
    LayoutCoordinate (const juce::Component& child, Edge childEdge) : anchor (&child), edge (childEdge) {}

    float resolve() const
    {
        switch (edge)
        {
            case Edge::left:  return (float) anchor->getX() + offset;
            case Edge::top:   return (float) anchor->getY() + offset;
            case Edge::right: return (float) anchor->getRight() + offset;
            case Edge::none:  break;
        }

        return offset;
    }

    const juce::Component* anchor = nullptr;
    Edge edge = Edge::none;
    float offset = 0.0f;
};

LayoutCoordinate operator+ (LayoutCoordinate c, float pixels) { c.offset += pixels; return c; }
LayoutCoordinate operator- (LayoutCoordinate c, float pixels) { c.offset -= pixels; return c; }

LayoutCoordinate leftOf (const juce::Component& c) { return { c, LayoutCoordinate::Edge::left }; }
LayoutCoordinate topOf (const juce::Component& c) { return { c, LayoutCoordinate::Edge::top }; }
LayoutCoordinate rightOf (const juce::Component& c) { return { c, LayoutCoordinate::Edge::right }; }

/** A child's bounds from the layout's formulas, each evaluated in float and truncated toward zero. */
struct DesignBounds
{
    LayoutCoordinate x, y;
    float w, h;

    juce::Rectangle<int> resolve() const { return { (int) x.resolve(), (int) y.resolve(), (int) w, (int) h }; }
};

/** A slider's caption: 4 pixels left of the slider and 12 above it, left-aligned. */
DesignBounds captionOver (const juce::Component& slider) { return { leftOf (slider) - 4, topOf (slider) - 12, 120, 20 }; }

/** A slider's value label: 4 pixels right of the slider and 12 above it, right-aligned. */
DesignBounds valueOver (const juce::Component& slider) { return { leftOf (slider) + 4, topOf (slider) - 12, 120, 20 }; }

/** One row of the panel's layout: a child, where it goes and the colours that the panel gives it. */
struct Placement
{
    juce::Component& child;
    DesignBounds bounds;
    std::vector<ColourSetting> colours;
    bool startsHidden = false;
};

const juce::String kEditorScaleKey { "EditorScale" };
} // namespace

Korvelin_Editor::Korvelin_Editor (KorvelinTemplateAudioProcessor& processorToUse, Korvelin_EditorInfo& infoToUse)
    : parameterSet (processorToUse.getParameterSet()),
      preferenceManager (processorToUse.getPreferenceManager()),
      processor (processorToUse),
      info (infoToUse)
{
    setUpChildren();

    using namespace ControlColourId;
    constexpr int text = juce::Label::textColourId;
    constexpr bool startsHidden = true;
    const auto W = (float) info.width;
    const auto H = (float) info.height;

    const std::vector<ColourSetting> scaleButtonColours { { button0, Colours::grey }, { button1, Colours::white } };
    const std::vector<ColourSetting> sequencerSlider { { value1, Colours::white }, { value0, Colours::darkWhite } };
    const std::vector<ColourSetting> sequencerText { { text, Colours::white } };
    const std::vector<ColourSetting> filterSlider { { value1, Colours::blue }, { value0, Colours::darkBlue } };
    const std::vector<ColourSetting> filterText { { text, Colours::blue } };

    // In z-order: each row lies above the rows before it, and above the preset bar's five buttons, which
    // the bar has added already.
    const Placement layout[] = {
        { scaleDownButton,    { 0, 0, 20, 20 },                                       scaleButtonColours },
        { scaleUpButton,      { W - 20, H - 20, 20, 20 },                             scaleButtonColours },
        { title,              { 15, 15, 200, 20 },                                    { { text, Colours::grey } } },
        { canvas,             { 0, 52, W, 260 },                                      { { pattern0, Colours::blue }, { pattern1, Colours::darkBlue } } },
        // Over the grid's left margin, where it takes the mouse.
        { frequencyDisplay,   { 30, 52, 66, 260 },                                    { { value0, Colours::blue }, { value1, Colours::darkBlue } } },

        // The sequencer row.
        { patternSelector,    { 28, H - 52, 176, 20 },                                { { pattern0, Colours::white }, { pattern1, Colours::darkWhite } } },
        { menuButton,         { rightOf (patternSelector) + 8, H - 52, 35, 20 },      { { menu1, Colours::white }, { menu0, Colours::background } } },
        { rateSelector,       { rightOf (menuButton) + 12, H - 53, 64, 23 },          { { value1, Colours::white }, { value0, Colours::background } } },
        { swingSlider,        { rightOf (rateSelector) + 23, H - 45, 120, 20 },       sequencerSlider },
        { swingCaption,       captionOver (swingSlider),                              sequencerText },
        { swingValue,         valueOver (swingSlider),                                sequencerText },
        { tieSwitch,          { leftOf (swingSlider) + 143, H - 45, 34, 20 },         { { menu1, Colours::white }, { menu0, Colours::darkWhite } } },
        { tieCaption,         { leftOf (tieSwitch), topOf (tieSwitch) - 12, 34, 20 }, sequencerText },
        { timeSlider,         { leftOf (tieSwitch) + 57, H - 45, 120, 20 },           sequencerSlider },
        { timeCaption,        captionOver (timeSlider),                               sequencerText },
        { timeValue,          valueOver (timeSlider),                                 sequencerText },
        { lagSlider,          { leftOf (timeSlider) + 143, H - 45, 120, 20 },         sequencerSlider },
        { lagCaption,         captionOver (lagSlider),                                sequencerText },
        { lagValue,           valueOver (lagSlider),                                  sequencerText },
        // Added after the sequencer row, which it covers while the timer shows it.
        { menu,               { leftOf (rateSelector), H - 59, 550, 34 },             { { menu1, Colours::white }, { menu0, Colours::grey } }, startsHidden },

        // The filter row.
        { frequencySlider,    { 30, H - 85, 120, 20 },                                filterSlider },
        { frequencyCaption,   captionOver (frequencySlider),                          filterText },
        { frequencyValue,     valueOver (frequencySlider),                            filterText },
        { filterTypeSelector, { rightOf (frequencySlider) + 23, H - 93, 64, 23 },     { { value1, Colours::blue }, { value0, Colours::background } } },
        { resonanceSlider,    { rightOf (filterTypeSelector) + 23, H - 85, 120, 20 }, filterSlider },
        { resonanceCaption,   captionOver (resonanceSlider),                          filterText },
        { resonanceValue,     valueOver (resonanceSlider),                            filterText },
        { spreadSlider,       { rightOf (resonanceSlider) + 23, H - 85, 120, 20 },    filterSlider },
        { spreadCaption,      captionOver (spreadSlider),                             filterText },
        { spreadValue,        valueOver (spreadSlider),                               filterText },
        { levelSlider,        { rightOf (spreadSlider) + 23, H - 85, 120, 20 },       filterSlider },
        { levelCaption,       captionOver (levelSlider),                              filterText },
        { levelValue,         valueOver (levelSlider),                                filterText },
        { mixSlider,          { rightOf (levelSlider) + 23, H - 85, 120, 20 },        filterSlider },
        { mixCaption,         captionOver (mixSlider),                                filterText },
        { mixValue,           valueOver (mixSlider),                                  filterText },
    };

    for (const auto& row : layout)
    {
        row.child.setBounds (row.bounds.resolve());
        setColours (row.child, row.colours);

        if (row.startsHidden)
            addChildComponent (row.child);
        else
            addAndMakeVisible (row.child);
    }

    scaleDownButton.addListener (this);
    scaleUpButton.addListener (this);

    startTimer (16);
}

Korvelin_Editor::~Korvelin_Editor()
{
    stopTimer();
    scaleUpButton.removeListener (this);
    scaleDownButton.removeListener (this);
}

void Korvelin_Editor::setUpChildren()
{
    scaleDownButton.setShape (Korvelin_ShapeButton::cornerTopLeft);
    scaleUpButton.setShape (Korvelin_ShapeButton::cornerBottomRight);

    title.setText ("Quindle " + kProductVersion + " spectral sequencer", juce::dontSendNotification);
    title.setFont (Fonts::title);
    title.setJustificationType (juce::Justification::left);

    auto* const store = processor.getPatternStore();
    canvas.patternStore = store;
    patternSelector.patternStore = store;
    menu.patternStore = store;

    for (auto* slider : { &swingSlider, &frequencySlider, &spreadSlider })
        slider->showCentreDot();

    // Captions and value labels let clicks through to the slider beneath.
    const std::pair<juce::Label*, const char*> captions[] = {
        { &swingCaption, "Swing" }, { &timeCaption, "Time" }, { &lagCaption, "Lag" },
        { &frequencyCaption, "Frequency" }, { &resonanceCaption, "Resonance" }, { &spreadCaption, "Spread" },
        { &levelCaption, "Level" }, { &mixCaption, "Mix" }
    };

    for (const auto& [caption, text] : captions)
    {
        caption->setText (text, juce::dontSendNotification);
        caption->setInterceptsMouseClicks (false, false);
        caption->setFont (Fonts::label);
        caption->setJustificationType (juce::Justification::left);
    }

    for (auto* valueLabel : { &swingValue, &timeValue, &lagValue, &frequencyValue,
                              &resonanceValue, &spreadValue, &levelValue, &mixValue })
    {
        valueLabel->setInterceptsMouseClicks (false, false);
        valueLabel->setJustificationType (juce::Justification::right);
    }

    // Unlike the other captions this one takes the clicks that land on it, above the switch's top edge.
    tieCaption.setText ("Tie", juce::dontSendNotification);
    tieCaption.setFont (Fonts::label);
    tieCaption.setJustificationType (juce::Justification::centred);
}

void Korvelin_Editor::buttonClicked (juce::Button* button)
{
    if (button == &scaleDownButton)
        info.setScale (info.scale - info.scaleStep);
    else if (button == &scaleUpButton)
        info.setScale (info.scale + info.scaleStep);
    else
        return;

    // Stored on every press, also when the scale is already at a limit.
    preferenceManager.setPreference (kEditorScaleKey, (double) info.scale);
}

void Korvelin_Editor::setBackdrop (const Backdrop* backdrop) noexcept
{
    canvas.setBackdrop (backdrop);
}

void Korvelin_Editor::setPictureCachesEnabled (bool shouldKeepPictures) noexcept
{
    canvas.getPicture().setEnabled (shouldKeepPictures);
}

void Korvelin_Editor::timerCallback()
{
    // Pattern edits reach nobody: the grid and the slots compare the store with what they last showed.
    canvas.refresh (processor.getCurrentStep());
    patternSelector.refresh();

    if (menuButton.isOpen && ! menu.isVisible())
        menu.setVisible (true);
    else if (! menuButton.isOpen && menu.isVisible())
        menu.setVisible (false);
}

} // namespace korvelin

#include "PatternWidgetTestSupport.h"

#include "look/Colours.h"
#include "pattern/Korvelin_PatternSelector.h"

using namespace component_test;
using namespace pattern_widget_test;
using korvelin::Korvelin_PatternSelector;

namespace
{
class PatternSelectorTest : public ProcessorFixture
{
protected:
    std::unique_ptr<Korvelin_PatternSelector> makeSlots()
    {
        auto slots = std::make_unique<Korvelin_PatternSelector> (parameters, "PatternNumber");
        slots->patternStore = store;
        slots->setBounds (28, 374, 176, 20);
        slots->setColour (0x2000400, probeOpen);
        return slots;
    }

    /** Number of pixel rows that carry ink inside the label area of a slot (1 to 8), outline excluded. */
    static int inkedRows (const juce::Image& image, int slot)
    {
        const auto left = (int) std::ceil ((float) (slot - 1) * 21.5f + 4.0f) + 3;
        int rows = 0;

        for (int y = 5; y < 16; ++y)
            rows += countInk (image, { left, y, 11, 1 }) > 0 ? 1 : 0;

        return rows;
    }

    /** The colour of the most strongly painted pixel in an area: an outline's own colour. */
    static juce::Colour strongest (const juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Colour best = juce::Colours::transparentBlack;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                    best = c;

        return best.withAlpha ((juce::uint8) 255);
    }
};

TEST_F (PatternSelectorTest, PressSelectsTheSlotUnderItInsideAGesture)
{
    struct Case
    {
        float x;
        float y;
        std::vector<std::string> hostEvents;
        float patternAfter;
        int notifications;
    };

    // Slot edges at 176 pixels: 2, 23.5, 45, 66.5, 88, 109.5, 131, 152.5, 174; a shared edge is the lower slot's.
    const std::vector<Case> cases {
        { 2.0f, 10.0f, { "PatternNumber begin", "PatternNumber end" }, 1.0f, 2 },
        { 23.5f, 10.0f, { "PatternNumber begin", "PatternNumber end" }, 1.0f, 2 },
        { 23.6f, 10.0f, { "PatternNumber begin", "PatternNumber 2.00", "PatternNumber end" }, 2.0f, 2 },
        { 100.0f, -30.0f, { "PatternNumber begin", "PatternNumber 5.00", "PatternNumber end" }, 5.0f, 2 },
        { 174.0f, 10.0f, { "PatternNumber begin", "PatternNumber 8.00", "PatternNumber end" }, 8.0f, 2 },
        { 174.1f, 10.0f, {}, 1.0f, 1 },
        { 1.0f, 10.0f, {}, 1.0f, 1 },
        { 175.0f, 10.0f, {}, 1.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("x = " + std::to_string (c.x));
        setPlain ("PatternNumber", 1.0f);
        auto slots = makeSlots();
        ChangeCounter<Korvelin_PatternSelector> counter;
        slots->addListener (&counter);

        HostRecorder host (parameters, { "PatternNumber" });
        Mouse mouse { *slots };
        mouse.down ({ c.x, c.y });
        mouse.drag ({ c.x + 40.0f, c.y });
        mouse.up ({ c.x + 40.0f, c.y });

        EXPECT_EQ (host.lines(), c.hostEvents);
        EXPECT_EQ (plain ("PatternNumber"), c.patternAfter);
        EXPECT_EQ (counter.calls, c.notifications);
        slots->removeListener (&counter);
    }
}

TEST_F (PatternSelectorTest, LabelsMarkFullPatternsAndTheOutlineFollowsThePattern)
{
    setLength (4, 7.0f);           // pattern 5: short but all open, still full
    setGate (2, 3, 17, 0.0f);      // pattern 3: one closed gate
    setGate (6, 0, 0, 0.5f);       // pattern 7: a half-open gate counts as closed

    auto slots = makeSlots();

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (slots->isFullPattern (i), i != 2 && i != 6) << "pattern " << i + 1;

    auto image = snapshot (*slots);

    // A dash covers a row or two; a digit most of the label's height.
    for (int slot = 1; slot <= 8; ++slot)
    {
        if (slot == 3 || slot == 7)
            EXPECT_GE (inkedRows (image, slot), 6) << "slot " << slot << " shows its number";
        else
            EXPECT_LE (inkedRows (image, slot), 3) << "slot " << slot << " shows a dash";
    }

    // Outlines: the left edge of slot k lies at x = (k - 1) * 21.5 + 4.
    const auto outlineColour = [&image] (int slot)
    {
        const auto x = (int) ((float) (slot - 1) * 21.5f + 4.0f);
        return strongest (image, { x - 1, 8, 3, 4 });
    };

    EXPECT_TRUE (near (outlineColour (1), probeOpen)) << describe (outlineColour (1));
    EXPECT_TRUE (near (outlineColour (4), korvelin::Colours::grey)) << describe (outlineColour (4));

    // A press on slot 4 moves the highlight through the parameter, and a reset pattern turns back into "-"
    // at the owner's next tick.
    Mouse { *slots }.click ({ 70.0f, 10.0f });

    for (int s = 0; s < 32; ++s)
        setGate (2, 3, s, 1.0f);

    slots->refresh();
    image = snapshot (*slots);
    EXPECT_TRUE (near (outlineColour (1), korvelin::Colours::grey)) << describe (outlineColour (1));
    EXPECT_TRUE (near (outlineColour (4), probeOpen)) << describe (outlineColour (4));
    EXPECT_LE (inkedRows (image, 3), 3);
}

} // namespace

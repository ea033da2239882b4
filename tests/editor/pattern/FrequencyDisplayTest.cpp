/*
 * Tests the column of eight band bars beside the pattern grid from both directions. Mouse and
 * wheel input must reach the host as exact sequences of gesture begin, value and gesture end,
 * which a recorder turns into lines of text, while a counter checks how often the listener is
 * told. Parameter changes must in turn show in the crossover labels and the bar pixels of the next
 * snapshot.
 */
#include "PatternWidgetTestSupport.h"

#include "pattern/Korvelin_FrequencyDisplay.h"

using namespace component_test;
using namespace pattern_widget_test;
using korvelin::Korvelin_FrequencyDisplay;

namespace
{
// Band k stands at index k - 1, while row r on screen is band 8 - r.
const juce::StringArray kBandIds { "Band1Level", "Band2Level", "Band3Level", "Band4Level",
                                   "Band5Level", "Band6Level", "Band7Level", "Band8Level" };

// Opaque colours far apart, so a pixel belongs clearly to the level or to the track.
const juce::Colour probeLevel { 0xffff2020 };
const juce::Colour probeTrack { 0xff2020ff };

// The vertical centre of row r, where its bar lies; row 0 at the top is band 8.
float rowY (int r) { return 45.0f + 28.0f * (float) r; }

class FrequencyDisplayTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        display = std::make_unique<Korvelin_FrequencyDisplay> (parameters, "FilterFrequency", kBandIds);
        display->setBounds (30, 52, 66, 260);
        display->setColour (0x2000300, probeLevel);
        display->setColour (0x2000301, probeTrack);
        display->addListener (&counter);
    }

    // The listener is detached while both objects are still alive.
    void TearDown() override { display->removeListener (&counter); }

    // The filter frequency is recorded along with the bands, so an edit that touched it by mistake
    // would add a line and fail the comparison.
    juce::StringArray allIds() const
    {
        auto ids = kBandIds;
        ids.add ("FilterFrequency");
        return ids;
    }

    // Declared before the display and therefore destroyed after it.
    ChangeCounter<Korvelin_FrequencyDisplay> counter;
    std::unique_ptr<Korvelin_FrequencyDisplay> display;
};

TEST_F (FrequencyDisplayTest, CrossoverLabelsFollowTheFilterFrequency)
{
    // The seven values lie an octave apart, highest first, and move together with the percentage.
    // Above zero it counts in full: 10 % turns 5120 into 5632. Below zero it counts by half, so
    // -50 % gives 5120 * 0.75 = 3840 and -100 % halves the row.
    const std::vector<std::pair<float, std::vector<int>>> cases {
        { -100.0f, { 2560, 1280, 640, 320, 160, 80, 40 } },
        { -50.0f, { 3840, 1920, 960, 480, 240, 120, 60 } },
        { 0.0f, { 5120, 2560, 1280, 640, 320, 160, 80 } },
        { 10.0f, { 5632, 2816, 1408, 704, 352, 176, 88 } },
        { 50.0f, { 7680, 3840, 1920, 960, 480, 240, 120 } },
        { 100.0f, { 10240, 5120, 2560, 1280, 640, 320, 160 } },
    };

    for (const auto& [percent, hertz] : cases)
    {
        setPlain ("FilterFrequency", percent);

        // Labels count from 1 at the top, so label 1 is the boundary between bands 8 and 7.
        for (int label = 1; label <= 7; ++label)
            EXPECT_EQ (display->getCrossoverLabel (label), juce::String (hertz[(size_t) label - 1]) + " Hz")
                << percent << " %, label " << label;
    }

    // Each label sits in the gap between two bars, in the level colour; nothing is written above the top bar.
    const auto image = snapshot (*display);

    // The box for label 1 covers y 49 to 68, between the bars at y 45 and 73, so ink in the level
    // colour can only be text.
    for (int label = 1; label <= 7; ++label)
        EXPECT_GT (countPainted (image, { 0, (int) rowY (label - 1) + 4, 66, 20 }, probeLevel), 0) << "label " << label;

    // The areas stop one pixel short of the outermost bars at y 45 and 241.
    EXPECT_EQ (countInk (image, { 0, 0, 66, 44 }), 0);
    EXPECT_EQ (countInk (image, { 0, 242, 66, 18 }), 0);
}

TEST_F (FrequencyDisplayTest, PressAndDragSetTheBandOfThePressedRowInsideAGesture)
{
    // The display is shared by the cases, so the actions of a case end with a release and leave no
    // drag open for the next.
    struct Case
    {
        const char* name;
        std::vector<MouseAction> steps;
        // Expected lines in order. The level is (x + 1) / 65 * 200 %, limited to 0 and 200: x 0
        // gives 3.08, x 32 gives 101.54, x 64 gives 200, and x -10 stops at 0. Row r is hit
        // strictly between y 28 + 28r and 56 + 28r, so y 56 lies in no row. An empty list means
        // that the host hears nothing at all.
        std::vector<std::string> host;
    };

    using S = MouseAction;

    // Bands start away from their defaults, band k at 10·k %, so that a reset shows in every band.
    const std::vector<Case> cases {
        { "the top row is band 8; the drag stays on it whatever y, the level follows x",
          { { S::down, 0.0f, rowY (0) }, { S::drag, 64.0f, rowY (7) }, { S::drag, 32.0f, 150.0f }, { S::drag, -10.0f, 400.0f },
            { S::up, 0.0f, 0.0f } },
          { "Band8Level begin", "Band8Level 3.08", "Band8Level 200.00", "Band8Level 101.54", "Band8Level 0.00", "Band8Level end" } },
        { "the bottom row is band 1", { { S::down, 20.0f, rowY (7) }, { S::up, 20.0f, rowY (7) } },
          { "Band1Level begin", "Band1Level 64.62", "Band1Level end" } },
        { "row 5 is band 3; beyond the right end is full scale", { { S::down, 100.0f, rowY (5) }, { S::up, 100.0f, rowY (5) } },
          { "Band3Level begin", "Band3Level 200.00", "Band3Level end" } },
        { "the edge between two row bands belongs to neither",
          { { S::down, 30.0f, 56.0f }, { S::drag, 50.0f, rowY (1) }, { S::up, 50.0f, rowY (1) } }, {} },
        { "above the top row and below the bottom row nothing is hit",
          { { S::down, 30.0f, 28.0f }, { S::up, 30.0f, 28.0f }, { S::down, 30.0f, 252.0f }, { S::up, 30.0f, 252.0f } }, {} },
        { "just inside the outer edges the rows are hit",
          { { S::down, 9.0f, 28.5f }, { S::up, 9.0f, 28.5f }, { S::down, 9.0f, 251.5f }, { S::up, 9.0f, 251.5f } },
          { "Band8Level begin", "Band8Level 30.77", "Band8Level end", "Band1Level begin", "Band1Level 30.77", "Band1Level end" } },
        { "an Alt press resets all bands without a gesture, and its drag changes nothing",
          { { S::down, 30.0f, rowY (2), alt }, { S::drag, 60.0f, rowY (2) }, { S::up, 60.0f, rowY (2) } },
          { "Band1Level 100.00", "Band2Level 100.00", "Band3Level 100.00", "Band4Level 100.00",
            "Band5Level 100.00", "Band6Level 100.00", "Band7Level 100.00", "Band8Level 100.00" } },
        { "an Alt press off the rows resets too", { { S::down, 30.0f, 10.0f, alt }, { S::up, 30.0f, 10.0f } },
          { "Band1Level 100.00", "Band2Level 100.00", "Band3Level 100.00", "Band4Level 100.00",
            "Band5Level 100.00", "Band6Level 100.00", "Band7Level 100.00", "Band8Level 100.00" } },
        { "a double click first sets the row, then resets every band",
          { { S::down, 10.0f, rowY (5) }, { S::up, 10.0f, rowY (5) }, { S::down, 10.0f, rowY (5), {}, 2 },
            { S::drag, 60.0f, rowY (5) }, { S::up, 60.0f, rowY (5) } },
          { "Band3Level begin", "Band3Level 33.85", "Band3Level end",
            "Band1Level 100.00", "Band2Level 100.00", "Band3Level 100.00", "Band4Level 100.00",
            "Band5Level 100.00", "Band6Level 100.00", "Band7Level 100.00", "Band8Level 100.00" } },
        { "after a reset the next press works as usual",
          { { S::down, 10.0f, rowY (3), alt }, { S::up, 10.0f, rowY (3) }, { S::down, 64.0f, rowY (3) }, { S::up, 64.0f, rowY (3) } },
          { "Band1Level 100.00", "Band2Level 100.00", "Band3Level 100.00", "Band4Level 100.00",
            "Band5Level 100.00", "Band6Level 100.00", "Band7Level 100.00", "Band8Level 100.00",
            "Band5Level begin", "Band5Level 200.00", "Band5Level end" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Written before the recorder exists, so these values do not appear among the recorded
        // lines.
        for (int band = 1; band <= 8; ++band)
            setPlain (kBandIds[band - 1], 10.0f * (float) band);

        HostRecorder host (parameters, allIds());
        counter.calls = 0;
        Mouse { *display }.perform (c.steps);

        // Order and count matter too: a value outside its begin and end, or a repeated one, fails.
        EXPECT_EQ (host.lines(), c.host);
        // This includes actions that hit no row or follow a reset, where no parameter moves.
        EXPECT_EQ (counter.calls, (int) c.steps.size()) << "every press, drag and release notifies";
    }
}

TEST_F (FrequencyDisplayTest, WheelNudgesTheBandUnderThePointerInAGestureOfItsOwn)
{
    // `reversed` is the wheel event's own flag for an inverted direction, kept apart from the sign
    // of `deltaY` because both can turn the nudge around.
    struct Case
    {
        float y;
        float deltaY;
        juce::ModifierKeys mods;
        bool reversed;
        std::vector<std::string> host;
    };

    // Starting from 100 %, a delta of 0.1 moves the level by 5, and by 0.5 with Shift. At that
    // rate 4.0 would add 200, so the result is held at 200. The last three cases must not even
    // open a gesture: no movement, the edge between two rows, and a point above the top row.
    const std::vector<Case> cases {
        { rowY (5), 0.1f, none, false, { "Band3Level begin", "Band3Level 105.00", "Band3Level end" } },
        { rowY (5), 0.1f, shift, false, { "Band3Level begin", "Band3Level 100.50", "Band3Level end" } },
        { rowY (5), 0.1f, none, true, { "Band3Level begin", "Band3Level 95.00", "Band3Level end" } },
        { rowY (0), -0.1f, none, false, { "Band8Level begin", "Band8Level 95.00", "Band8Level end" } },
        { rowY (7), 4.0f, none, false, { "Band1Level begin", "Band1Level 200.00", "Band1Level end" } },
        { rowY (5), 0.0f, none, false, {} },
        { 56.0f, 0.1f, none, false, {} },
        { 10.0f, 0.1f, none, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("y " + std::to_string (c.y) + ", delta " + std::to_string (c.deltaY));
        // Levels are put back before the recorder starts, so a nudge does not build on the
        // previous case.
        for (const auto& id : kBandIds)
            setPlain (id, 100.0f);

        HostRecorder host (parameters, allIds());
        counter.calls = 0;
        Mouse { *display }.wheel ({ 30.0f, c.y }, c.deltaY, c.mods, c.reversed);

        EXPECT_EQ (host.lines(), c.host);
        // One notification for a whole nudge, and none when nothing was changed, unlike the press
        // and drag actions.
        EXPECT_EQ (counter.calls, c.host.empty() ? 0 : 1);
    }
}

TEST_F (FrequencyDisplayTest, BarsShowTheBandLevelsOnTheGridRows)
{
    // At the default level the bar reaches (66 - 1) * 0.5 + 1 = 33.5 pixels over the full-width track.
    auto image = snapshot (*display);

    for (int row = 0; row < 8; ++row)
    {
        const auto y = (int) rowY (row);
        EXPECT_TRUE (near (image.getPixelAt (20, y), probeLevel)) << "row " << row << " " << describe (image.getPixelAt (20, y));
        // Pixel 32 is the last one that the 33.5 pixels cover in full; pixel 33 is half covered
        // and is left out. Pixel 65 below is the last of the track.
        EXPECT_TRUE (near (image.getPixelAt (32, y), probeLevel));
        EXPECT_TRUE (near (image.getPixelAt (40, y), probeTrack)) << "row " << row << " " << describe (image.getPixelAt (40, y));
        EXPECT_TRUE (near (image.getPixelAt (65, y), probeTrack));
        // The rows directly above and below must be empty, which also keeps the labels off the
        // bars.
        EXPECT_EQ (countInk (image, { 0, y - 1, 66, 1 }) + countInk (image, { 0, y + 1, 66, 1 }), 0) << "one pixel high";
    }

    // Host automation of band 3 moves the bar of row 5, and only that one, at the next paint.
    setPlain ("Band3Level", 0.0f);
    image = snapshot (*display);
    // At level 0 the formula still leaves one pixel, (66 - 1) * 0 + 1, so x 0 keeps the level
    // colour and x 5 shows the track.
    EXPECT_TRUE (near (image.getPixelAt (0, (int) rowY (5)), probeLevel));
    EXPECT_TRUE (near (image.getPixelAt (5, (int) rowY (5)), probeTrack)) << describe (image.getPixelAt (5, (int) rowY (5)));
    // Row 4 is band 4, whose parameter has not been touched.
    EXPECT_TRUE (near (image.getPixelAt (20, (int) rowY (4)), probeLevel));

    setPlain ("Band3Level", 200.0f);
    image = snapshot (*display);
    // At 200 % the bar is 65 * 1 + 1 = 66 pixels long and covers the whole track.
    EXPECT_TRUE (near (image.getPixelAt (64, (int) rowY (5)), probeLevel));
}

} // namespace

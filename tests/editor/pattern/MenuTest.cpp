/*
 * Runs the pattern commands by clicking menu items and compares the store with results computed
 * independently here. Patterns travel as plain `Pattern` values: a test writes one to the store,
 * clicks an item found by its label, reads the pattern back and compares it with `expectedAfter`
 * or a table. Clicks depend on item positions, which exist once the menu has been painted, so the
 * fixture takes a snapshot straight after creating it. The remaining tests cover the layout, the
 * pressed colour and a menu without a pattern.
 */
#include "PatternWidgetTestSupport.h"

#include "look/Colours.h"
#include "look/Fonts.h"
#include "pattern/Korvelin_Menu.h"

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace component_test;
using namespace pattern_widget_test;
using korvelin::Korvelin_Menu;

namespace
{
constexpr int kEdited = 2; // "PatternNumber" 3

/** One pattern as plain numbers: the shape the expected results are written in. */
struct Pattern
{
    float length = 32.0f;
    // Indexed by lane, then step; the braces start it with every gate closed.
    float gates[8][32] {};

    // Exact comparison of floats is intended: the commands under test deal in whole lengths and
    // gates of 0 or 1.
    bool operator== (const Pattern& other) const
    {
        if (length != other.length)
            return false;

        for (int l = 0; l < 8; ++l)
            for (int s = 0; s < 32; ++s)
                if (gates[l][s] != other.gates[l][s])
                    return false;

        return true;
    }
};

// Failure text laid out like the grid, with lane 7 on top. A question mark shows a gate that is
// neither 0 nor 1, which would otherwise look like a valid one.
std::string describe (const Pattern& p)
{
    std::string text = "length " + std::to_string (p.length) + "\n";

    for (int l = 7; l >= 0; --l)
    {
        for (int s = 0; s < 32; ++s)
            text += p.gates[l][s] == 1.0f ? 'x' : p.gates[l][s] == 0.0f ? '.' : '?';
        text += "\n";
    }

    return text;
}

/** Mixed gates that differ from lane to lane and have no symmetry a faulty command could hide behind. */
Pattern mixedPattern (float length)
{
    // A fixed formula, so runs are repeatable. In lane 0 the sums for steps 0 to 4 are 0, 4, 10,
    // 18 and 28, with remainders 0, 4, 0, 3 and 3, so steps 0 and 2 are closed and the others
    // open. The length does not influence the gates.
    Pattern p;
    p.length = length;

    for (int l = 0; l < 8; ++l)
        for (int s = 0; s < 32; ++s)
            p.gates[l][s] = ((l * 7 + s * 3 + s * s) % 5 < 2) ? 0.0f : 1.0f;

    return p;
}

class MenuTest : public ProcessorFixture
{
protected:
    void SetUp() override { freshStoreAndMenu(); }

    // Called again within a test to drop the clipboard along with the old menu. It rewrites gates
    // but not lengths, so a test that depends on a length has to write it.
    void freshStoreAndMenu()
    {
        setPlain ("PatternNumber", (float) kEdited + 1.0f);

        // Every other pattern holds a checkerboard, so a write to the wrong pattern shows.
        for (int p = 0; p < 8; ++p)
            for (int l = 0; l < 8; ++l)
                for (int s = 0; s < 32; ++s)
                    setGate (p, l, s, (float) ((l + s) % 2));

        menu = std::make_unique<Korvelin_Menu> (parameters, "PatternNumber");
        // Must be set before the first command, so that the menu edits the store the tests read.
        menu->patternStore = store;
        menu->setBounds (259, 367, 550, 34);
        snapshot (*menu); // lays the items out
    }

    Pattern readPattern (int p) const
    {
        Pattern result;
        result.length = length (p);

        for (int l = 0; l < 8; ++l)
            for (int s = 0; s < 32; ++s)
                result.gates[l][s] = gate (p, l, s);

        return result;
    }

    void writePattern (int p, const Pattern& pattern)
    {
        setLength (p, pattern.length);

        for (int l = 0; l < 8; ++l)
            for (int s = 0; s < 32; ++s)
                setGate (p, l, s, pattern.gates[l][s]);
    }

    // Items are found by label, so the tests do not depend on the order of the menu except where
    // they check it.
    int itemIndex (const juce::String& label) const
    {
        for (int i = 0; i < 12; ++i)
            if (menu->getItemLabel (i) == label)
                return i;

        // Recorded as a failure without leaving the function, since the fatal assertions cannot be
        // used where a value is returned.
        ADD_FAILURE() << "no item " << label;
        return -1;
    }

    /** Presses and releases the middle of an item, as the user runs a command. */
    void run (const juce::String& label)
    {
        // Half the menu's height of 34 gives y 17; the middle of the range keeps the click clear
        // of the shared edges.
        const auto range = menu->getItemRange (itemIndex (label));
        Mouse { *menu }.click ({ range.getStart() + range.getLength() / 2.0f, 17.0f });
    }

    std::unique_ptr<Korvelin_Menu> menu;
};

/** The effect each command must have on a pattern, as the musician reads the command list. */
Pattern expectedAfter (const juce::String& command, Pattern p)
{
    // Reads go to this copy, because `p` is overwritten on the way: shifting in place would pass
    // an already moved gate on to its neighbour.
    const auto old = p;
    // Has to be at least 1, as it serves as a divisor below.
    const auto length = (int) p.length;

    for (int l = 0; l < 8; ++l)
    {
        for (int s = 0; s < 32; ++s)
        {
            auto& g = p.gates[l][s];

            // A gate that meets no branch keeps its value, so "Copy" and "Paste" leave the pattern
            // alone, and the shifts do not reach past the length. At length 5, "Left" gives step 4
            // the old step 0, and "Right" gives step 0 the old step (0 + 5 - 1) % 5 = 4, while
            // step 5 stays. "Mirror" and "Reverse" ignore the length and turn all lanes or all 32
            // steps.
            if (command == "Reset")
                g = 1.0f;
            else if (command == "Trim" && s >= length)
                g = 0.0f;
            else if (command == "Invert")
                g = 1.0f - old.gates[l][s];
            else if (command == "Mirror")
                g = old.gates[7 - l][s];
            else if (command == "Reverse")
                g = old.gates[l][31 - s];
            else if (command == "Left" && s < length)
                g = old.gates[l][(s + 1) % length];
            else if (command == "Right" && s < length)
                g = old.gates[l][(s + length - 1) % length];
            else if (command == "Loop")
                g = old.gates[l][s % length];
        }
    }

    // Integer division on purpose: 32 / 5 * 5 is 30, the largest multiple of the length that fits.
    if (command == "Loop")
        p.length = (float) (32 / length * length);

    return p;
}

TEST_F (MenuTest, EveryCommandReworksOnlyTheCurrentPattern)
{
    const juce::StringArray commands { "Copy", "Paste", "Reset", "Trim", "Invert", "Mirror",
                                       "Reverse", "Left", "Right", "Loop" };

    // The full lane, a length that does not divide 32, and the shortest one, where a shift has
    // nothing to move.
    for (const auto length : { 32.0f, 5.0f, 1.0f })
    {
        for (const auto& command : commands)
        {
            SCOPED_TRACE ((command + " at length " + juce::String (length)).toStdString());

            // A fresh menu each time: "Paste" meets an empty clipboard and changes nothing.
            freshStoreAndMenu();
            const auto start = mixedPattern (length);
            writePattern (kEdited, start);
            // Read after the starting pattern was written, so it serves as the reference for the
            // whole store.
            const auto neighbours = read();

            HostRecorder host (parameters, allParameterIds());
            run (command);
            EXPECT_TRUE (host.events.empty()) << "commands are no parameter changes";

            const auto expected = expectedAfter (command, start);
            const auto actual = readPattern (kEdited);
            EXPECT_TRUE (actual == expected) << "expected\n" << describe (expected) << "actual\n" << describe (actual);

            // Putting the start back removes the command's own effect; whatever difference is left
            // must lie in another pattern.
            writePattern (kEdited, start);
            EXPECT_EQ (read(), neighbours) << "other patterns untouched";
        }
    }
}

TEST_F (MenuTest, LoopRepeatsTheLengthToTheEndOfTheLane)
{
    // Length after "Loop" for every length from 1 to 32.
    const float loopedLength[] = { 32, 32, 30, 32, 30, 30, 28, 32, 27, 30, 22, 24, 26, 28, 30, 32,
                                   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32 };

    // Length 3 fits ten times and gives 30, while 17 fits once and stays. From 17 upwards the
    // result is the length itself.
    for (int l = 1; l <= 32; ++l)
    {
        writePattern (kEdited, mixedPattern ((float) l));
        run ("Loop");
        EXPECT_EQ (length (kEdited), loopedLength[l - 1]) << "length " << l;
    }

    writePattern (kEdited, mixedPattern (5.0f));
    run ("Loop");

    for (int lane = 0; lane < 8; ++lane)
    {
        // The length becomes 30, yet the two steps after it are filled as well: 30 % 5 = 0 and 31
        // % 5 = 1 continue the repetition.
        EXPECT_EQ (gate (kEdited, lane, 30), gate (kEdited, lane, 0));
        EXPECT_EQ (gate (kEdited, lane, 31), gate (kEdited, lane, 1));
    }

    writePattern (kEdited, mixedPattern (1.0f));
    run ("Loop");
    EXPECT_EQ (length (kEdited), 32.0f);

    // With length 1, step 0 of each lane spreads over the lane.
    for (int lane = 0; lane < 8; ++lane)
        for (int s = 0; s < 32; ++s)
            EXPECT_EQ (gate (kEdited, lane, s), mixedPattern (1.0f).gates[lane][0]);
}

TEST_F (MenuTest, PairedCommandsUndoEachOtherAndReverseTurnsTheWholeLane)
{
    // Length 7 leaves steps outside the shifted range, which must survive both commands unchanged.
    for (const auto length : { 32.0f, 7.0f })
    {
        const auto start = mixedPattern (length);

        for (const auto& [first, second] : std::vector<std::pair<juce::String, juce::String>> {
                 { "Left", "Right" }, { "Right", "Left" }, { "Mirror", "Mirror" }, { "Invert", "Invert" }, { "Reverse", "Reverse" } })
        {
            writePattern (kEdited, start);
            run (first);
            // Without this check, two commands that do nothing would pass as a pair.
            EXPECT_FALSE (readPattern (kEdited) == start) << first << " changes a mixed pattern";
            run (second);
            EXPECT_TRUE (readPattern (kEdited) == start) << first << " then " << second << " at length " << length;
        }
    }

    // Length 8 with steps 8 to 31 open: "Reverse" opens the played steps 0 to 7 and keeps the length.
    auto shortPattern = mixedPattern (8.0f);
    for (int l = 0; l < 8; ++l)
        for (int s = 8; s < 32; ++s)
            shortPattern.gates[l][s] = 1.0f;

    // Reversing maps step s to 31 - s, so steps 0 to 7 receive the open steps 31 to 24. Had only
    // the eight played steps been turned, closed gates would remain among them.
    writePattern (kEdited, shortPattern);
    run ("Reverse");
    EXPECT_EQ (length (kEdited), 8.0f);

    for (int l = 0; l < 8; ++l)
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (gate (kEdited, l, s), 1.0f);
}

TEST_F (MenuTest, CopyAndPasteMoveAPatternWithItsLength)
{
    setPlain ("PatternNumber", 1.0f);
    const auto source = mixedPattern (13.0f);
    writePattern (0, source);
    // Holds the second pattern's state before any command, to show later that copying and changing
    // the number write nothing there.
    const auto untouched = readPattern (1);

    run ("Paste");
    EXPECT_TRUE (readPattern (0) == source) << "nothing to paste yet";

    run ("Copy");
    // Copying must not alter its source.
    EXPECT_TRUE (readPattern (0) == source);

    setPlain ("PatternNumber", 2.0f);
    EXPECT_TRUE (readPattern (1) == untouched);
    run ("Paste");
    EXPECT_TRUE (readPattern (1) == source) << describe (readPattern (1));

    // The clipboard stays full, and editing the source after the copy does not reach it.
    writePattern (0, mixedPattern (32.0f));
    setPlain ("PatternNumber", 8.0f);
    run ("Paste");
    EXPECT_TRUE (readPattern (7) == source);
}

TEST_F (MenuTest, EvolveAndRandomizeDrawOncePerGateInLaneOrder)
{
    for (const unsigned seed : { 1u, 4242u, 987654u })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));

        const auto start = mixedPattern (9.0f);
        auto evolved = start;
        auto randomized = start;

        // The expectations are drawn ahead of the commands from the same seed: 256 draws for the
        // first, then 256 for the second. Any further call to `std::rand` in between would shift
        // the rest of the sequence.
        std::srand (seed);
        // A draw is spent on each gate whether it flips or not, and lane by lane, so another loop
        // order would give a different pattern.
        for (int l = 0; l < 8; ++l)
            for (int s = 0; s < 32; ++s)
                if ((float) std::rand() / (float) RAND_MAX < 0.1f)
                    evolved.gates[l][s] = 1.0f - evolved.gates[l][s];

        // Adding 0.5 and rounding down turns a draw below 0.5 into 0 and the others into 1.
        for (int l = 0; l < 8; ++l)
            for (int s = 0; s < 32; ++s)
                randomized.gates[l][s] = std::floor ((float) std::rand() / (float) RAND_MAX + 0.5f);

        writePattern (kEdited, start);
        // Seeding again returns to the first draw, so the menu meets the numbers used above.
        std::srand (seed);
        run ("Evolve");
        const auto afterEvolve = readPattern (kEdited);
        writePattern (kEdited, start);
        run ("Randomize"); // continues the same sequence of draws
        const auto afterRandomize = readPattern (kEdited);

        EXPECT_TRUE (afterEvolve == evolved) << describe (afterEvolve);
        EXPECT_TRUE (afterRandomize == randomized) << describe (afterRandomize);

        // Of 256 gates about 26 should flip and about 128 end up open; the limits are wide enough
        // for chance, but catch a wrong probability even if the expectation above shared it.
        int flips = 0, open = 0;
        for (int l = 0; l < 8; ++l)
            for (int s = 0; s < 32; ++s)
            {
                flips += afterEvolve.gates[l][s] != start.gates[l][s] ? 1 : 0;
                open += afterRandomize.gates[l][s] == 1.0f ? 1 : 0;
                EXPECT_TRUE (afterEvolve.gates[l][s] == 0.0f || afterEvolve.gates[l][s] == 1.0f);
                EXPECT_TRUE (afterRandomize.gates[l][s] == 0.0f || afterRandomize.gates[l][s] == 1.0f);
            }

        EXPECT_GT (flips, 5);
        EXPECT_LT (flips, 60) << "about one gate in ten";
        EXPECT_GT (open, 80);
        EXPECT_LT (open, 176) << "open or closed with equal chance";
    }
}

TEST_F (MenuTest, ItemsAreLaidOutCentredAndAPressRunsTheItemUnderIt)
{
    float total = 0.0f;

    for (int i = 0; i < 12; ++i)
    {
        const auto range = menu->getItemRange (i);
        // Text width rounded up plus 14 pixels of padding, so item widths are whole numbers.
        EXPECT_FLOAT_EQ (range.getLength(), std::ceil (korvelin::Fonts::menu.getStringWidthFloat (menu->getItemLabel (i))) + 14.0f);
        if (i > 0)
        {
            EXPECT_FLOAT_EQ (range.getStart(), menu->getItemRange (i - 1).getEnd()) << "items follow each other";
        }
        total += range.getLength();
    }

    // Equal margins on both sides of the menu's 550 pixels.
    EXPECT_FLOAT_EQ (menu->getItemRange (0).getStart(), (550.0f - total) / 2.0f);

    // A press on the edge between "Reset" and "Trim" runs "Reset"; a press beside the row runs nothing.
    const auto start = mixedPattern (5.0f);
    writePattern (kEdited, start);
    Mouse mouse { *menu };
    // One pixel outside either end of the row.
    mouse.click ({ menu->getItemRange (0).getStart() - 1.0f, 17.0f });
    mouse.click ({ menu->getItemRange (11).getEnd() + 1.0f, 17.0f });
    EXPECT_TRUE (readPattern (kEdited) == start);

    // The start of "Trim" is also the end of "Reset", and the item on the left wins. The expected
    // pattern tells them apart, as "Trim" would keep gates within the length that "Reset" opens.
    mouse.click ({ menu->getItemRange (itemIndex ("Trim")).getStart(), 17.0f });
    EXPECT_TRUE (readPattern (kEdited) == expectedAfter ("Reset", start));

    // The pressed item shows in the pressed colour until the release; the corners show the background.
    const juce::Colour pressed { 0xffff2020 };
    menu->setColour (0x2000800, pressed);
    const auto invert = menu->getItemRange (itemIndex ("Invert"));
    const juce::Rectangle<int> invertBox { (int) invert.getStart(), 0, (int) invert.getLength(), 34 };

    auto image = snapshot (*menu);
    // Qualified because the `describe` for patterns in this namespace hides the one for colours.
    EXPECT_TRUE (near (image.getPixelAt (0, 0), korvelin::Colours::background)) << component_test::describe (image.getPixelAt (0, 0));
    EXPECT_TRUE (near (image.getPixelAt (275, 2), korvelin::Colours::darker));
    // Before the press, the label is drawn in white and the pressed colour is absent.
    EXPECT_EQ (countPainted (image, invertBox, pressed), 0);
    EXPECT_GT (countPainted (image, invertBox, korvelin::Colours::white), 0);

    // No release yet, so the snapshot catches the item while it is held down.
    mouse.down ({ invert.getStart() + 2.0f, 17.0f });
    image = snapshot (*menu);
    EXPECT_GT (countPainted (image, invertBox, pressed), 0);
    // White has to vanish from the item, so it is the label that changes colour and not just
    // something behind it.
    EXPECT_EQ (countPainted (image, invertBox, korvelin::Colours::white), 0);
    EXPECT_EQ (countPainted (image, { 0, 0, (int) invert.getStart(), 34 }, pressed), 0) << "only the pressed item";

    mouse.up ({ invert.getStart() + 2.0f, 17.0f });
    image = snapshot (*menu);
    EXPECT_EQ (countPainted (image, invertBox, pressed), 0);
}

TEST_F (MenuTest, AnUnboundMenuEditsNothing)
{
    Korvelin_Menu unbound (parameters, "NoSuchParameter");
    unbound.patternStore = store;
    unbound.setBounds (0, 0, 550, 34);
    // Painting gives the items their positions, which the loop below asks for.
    snapshot (unbound);

    const auto before = read();
    Mouse mouse { unbound };

    // Runs the twelve items in turn, "Copy" and "Paste" included. Three pixels from the start is
    // inside any item, as the padding alone makes it 14 wide.
    for (int i = 0; i < 12; ++i)
        mouse.click ({ unbound.getItemRange (i).getStart() + 3.0f, 17.0f });

    EXPECT_EQ (read(), before);
}

} // namespace

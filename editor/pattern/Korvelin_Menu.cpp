/*
 * Draws a centred row of twelve text commands and runs the pressed one on the gates and length of
 * the current pattern. paint lays the items out, itemAt finds the pressed one from that layout,
 * and runCommand checks the store and the pattern before it calls the command's method. The
 * commands write straight into the shared pattern store, element by element, so a reader on
 * another thread can meet a half-finished edit. Copy and Paste share a clipboard held in the menu,
 * while swaps, rotations and Loop share one scratch buffer, which works because each command
 * finishes before the next begins.
 */
#include "Korvelin_Menu.h"

#include "look/Colours.h"
#include "look/Fonts.h"
#include "sequencer/PatternStore.h"

#include <cmath>
#include <cstdlib>

namespace korvelin
{
namespace
{
constexpr int kPressedColourId = ControlColourId::menu0;
constexpr int kItemColourId = ControlColourId::menu1;

constexpr int kLanes = pattern::kLanes;
constexpr int kSteps = pattern::kSteps;

/** One draw of the run-time library's generator as a fraction of its largest value. */
float drawUnit() noexcept
{
    // Both 0 and 1 can come out. std::rand keeps one state for the whole process, so other callers
    // of it change the sequence drawn here.
    return (float) std::rand() / (float) RAND_MAX;
}
} // namespace

Korvelin_Menu::Korvelin_Menu (juce::AudioProcessorValueTreeState& state, juce::String patternNumberId)
    : patternNumberAttachment (state, patternNumberId),
      itemLabels { "Copy", "Paste", "Reset", "Trim", "Invert", "Mirror",
                   "Reverse", "Evolve", "Randomize", "Left", "Right", "Loop" }
{
    setColours (*this, { { kPressedColourId, Colours::grey }, { kItemColourId, Colours::white } });

    patternNumberAttachment.setListener (this);
}

Korvelin_Menu::~Korvelin_Menu()
{
    patternNumberAttachment.setListener (nullptr);
}

void Korvelin_Menu::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter != nullptr && parameter->getParameterID() == patternNumberAttachment.getParameterId())
    {
        patternNumber = plainValue;
        repaint();
    }
}

juce::String Korvelin_Menu::getItemLabel (int index) const
{
    return juce::isPositiveAndBelow (index, kCommands) ? itemLabels[index] : juce::String();
}

// Gives the position from the last layOutItems call, which paint makes, so a new width counts only
// after the next paint. An index outside the commands gives an empty range.
juce::Range<float> Korvelin_Menu::getItemRange (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, kCommands))
        return {};

    return { itemLeft[index], itemLeft[index] + itemWidth[index] };
}

int Korvelin_Menu::currentPattern() const noexcept
{
    // An unbound menu has no pattern number; "pattern -1" would write into the lengths.
    const auto pattern = (int) (patternNumber - 1.0f);
    // The local `pattern` does not hide the namespace here, because a name before `::` is looked
    // up among namespaces and types only.
    return juce::isPositiveAndBelow (pattern, pattern::kPatterns) ? pattern : -1;
}

void Korvelin_Menu::layOutItems()
{
    float total = 0.0f;

    for (int i = 0; i < kCommands; ++i)
    {
        // Rounding up keeps the text from being cut, and the 14 leaves 7 on each side: a text 30.2
        // wide makes an item of 31 + 14 = 45.
        itemWidth[i] = std::ceil (Fonts::menu.getStringWidthFloat (itemLabels[i])) + 14.0f;
        total += itemWidth[i];
    }

    // Negative when the items are wider than the menu; they then run over both ends equally.
    auto left = ((float) getWidth() - total) / 2.0f;

    for (int i = 0; i < kCommands; ++i)
    {
        itemLeft[i] = left;
        left += itemWidth[i];
    }
}

int Korvelin_Menu::itemAt (float x) const noexcept
{
    // Both ends count, so an edge shared by two items belongs to the left one.
    for (int i = 0; i < kCommands; ++i)
        if (itemLeft[i] <= x && x <= itemLeft[i] + itemWidth[i])
            return i;

    return -1;
}

void Korvelin_Menu::paint (juce::Graphics& g)
{
    // The plain fill covers the corners that the rounded rectangle leaves out.
    g.setColour (Colours::background);
    g.fillRect (getLocalBounds());
    g.setColour (Colours::darker);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    layOutItems();

    g.setFont (Fonts::menu);

    for (int i = 0; i < kCommands; ++i)
    {
        g.setColour (findColour (i == pressedItem ? kPressedColourId : kItemColourId));
        g.drawText (itemLabels[i], (int) itemLeft[i], -1, (int) itemWidth[i], getHeight(),
                    juce::Justification::centred, true);
    }
}

void Korvelin_Menu::mouseDown (const juce::MouseEvent& event)
{
    if (const auto item = itemAt (event.position.x); item >= 0)
    {
        pressedItem = item;
        // The command runs on the press, so dragging away before the release does not cancel it.
        runCommand (item);
    }

    repaint();
}

void Korvelin_Menu::mouseDrag (const juce::MouseEvent&)
{
}

void Korvelin_Menu::mouseUp (const juce::MouseEvent&)
{
    pressedItem = -1;
    repaint();
}

// Has no null check of its own; runCommand has made sure of the store and the pattern index before
// a command gets here.
float Korvelin_Menu::gate (int p, int lane, int step) const noexcept
{
    return patternStore[pattern::gateIndex (p, lane, step)].load();
}

void Korvelin_Menu::setGate (int p, int lane, int step, float value) noexcept
{
    patternStore[pattern::gateIndex (p, lane, step)].exchange (value);
}

// Each load and exchange is atomic but the swap as a whole is not: between the two exchanges both
// places hold the second value. The scratch slot needs no clearing, since rotations and Loop
// refill their part before reading it.
void Korvelin_Menu::swapGates (int firstIndex, int secondIndex, float& scratchSlot) noexcept
{
    scratchSlot = patternStore[firstIndex].load();
    patternStore[firstIndex].exchange (patternStore[secondIndex].load());
    patternStore[secondIndex].exchange (scratchSlot);
}

void Korvelin_Menu::runCommand (int item)
{
    const auto p = currentPattern();

    if (patternStore == nullptr || p < 0)
        return;

    // Read once before the command starts, so all lanes are handled with the same length even if
    // the stored one changes meanwhile.
    const auto length = (int) patternStore[pattern::lengthIndex (p)].load();

    // The item index is cast directly, so the order of the commands must match the order of the
    // label texts in the constructor.
    switch (static_cast<Command> (item))
    {
        case Command::copy:         copyPattern (p); break;
        case Command::paste:        pastePattern (p); break;
        case Command::reset:        resetPattern (p); break;
        case Command::trim:         trimPattern (p, length); break;
        case Command::invert:       invertPattern (p); break;
        case Command::mirror:       mirrorPattern (p); break;
        case Command::reverse:      reversePattern (p); break;
        case Command::evolve:       evolvePattern (p); break;
        case Command::randomize:    randomizePattern (p); break;
        case Command::left:         rotateLeft (p, length); break;
        case Command::right:        rotateRight (p, length); break;
        case Command::loop:         loopPattern (p, length); break;
        default:                    break;
    }
}

void Korvelin_Menu::copyPattern (int p)
{
    clipboardLength = patternStore[pattern::lengthIndex (p)].load();

    // Takes all 32 steps, also those past the length, so a paste brings back the hidden steps too.
    for (int lane = 0; lane < kLanes; ++lane)
        for (int step = 0; step < kSteps; ++step)
            clipboardGates[lane * kSteps + step] = gate (p, lane, step);

    clipboardEmpty = false;
}

void Korvelin_Menu::pastePattern (int p)
{
    // Without a copy beforehand the pattern and its length stay as they are.
    if (clipboardEmpty)
        return;

    patternStore[pattern::lengthIndex (p)].exchange (clipboardLength);

    for (int lane = 0; lane < kLanes; ++lane)
        for (int step = 0; step < kSteps; ++step)
            setGate (p, lane, step, clipboardGates[lane * kSteps + step]);
}

// Opens every gate but leaves the length alone.
void Korvelin_Menu::resetPattern (int p)
{
    for (int lane = 0; lane < kLanes; ++lane)
        for (int step = 0; step < kSteps; ++step)
            setGate (p, lane, step, pattern::kGateOpen);
}

void Korvelin_Menu::trimPattern (int p, int length)
{
    // Closes only the steps past the end: a length of 12 clears steps 31 down to 12, and a length
    // of 32 clears none.
    for (int lane = 0; lane < kLanes; ++lane)
        for (int step = kSteps - 1; step >= length; --step)
            setGate (p, lane, step, pattern::kGateClosed);
}

void Korvelin_Menu::invertPattern (int p)
{
    // Turns 0 into 1 and 1 into 0, so a second Invert restores the pattern.
    for (int lane = 0; lane < kLanes; ++lane)
        for (int step = 0; step < kSteps; ++step)
            setGate (p, lane, step, 1.0f - gate (p, lane, step));
}

void Korvelin_Menu::mirrorPattern (int p)
{
    // From the middle outwards: lanes 4 and 3, then 5 and 2, 6 and 1, 7 and 0.
    for (int pair = 0; pair < kLanes / 2; ++pair)
    {
        const auto upper = kLanes / 2 + pair;
        const auto lower = kLanes / 2 - 1 - pair;

        for (int step = 0; step < kSteps; ++step)
            swapGates (pattern::gateIndex (p, upper, step), pattern::gateIndex (p, lower, step),
                       scratch[upper * kSteps + step]);
    }
}

// Turns round all 32 steps whatever the length, swapping 15 with 16 first and 0 with 31 last. With
// a length of 16, the playing half therefore receives what lay in steps 31 to 16.
void Korvelin_Menu::reversePattern (int p)
{
    for (int lane = 0; lane < kLanes; ++lane)
    {
        for (int k = 0; k < kSteps / 2; ++k)
        {
            const auto early = kSteps / 2 - 1 - k;
            const auto late = kSteps / 2 + k;
            swapGates (pattern::gateIndex (p, lane, early), pattern::gateIndex (p, lane, late),
                       scratch[lane * kSteps + early]);
        }
    }
}

void Korvelin_Menu::evolvePattern (int p)
{
    for (int lane = 0; lane < kLanes; ++lane)
        for (int step = 0; step < kSteps; ++step)
            if (drawUnit() < 0.1f)
                setGate (p, lane, step, 1.0f - gate (p, lane, step));
}

void Korvelin_Menu::randomizePattern (int p)
{
    for (int lane = 0; lane < kLanes; ++lane)
        for (int step = 0; step < kSteps; ++step)
            setGate (p, lane, step, std::floor (drawUnit() + 0.5f));
}

void Korvelin_Menu::rotateLeft (int p, int length)
{
    for (int lane = 0; lane < kLanes; ++lane)
    {
        auto* laneCopy = scratch + lane * kSteps;

        for (int step = 0; step < kSteps; ++step)
            laneCopy[step] = gate (p, lane, step);

        // Reads from the copy because step 0 is overwritten before the last step needs it. With a
        // length of 4, A B C D becomes B C D A, and later steps stay put. A length of 0 skips the
        // loop, so the remainder is never taken by zero.
        for (int step = 0; step < length; ++step)
            setGate (p, lane, step, laneCopy[(step + 1) % length]);
    }
}

void Korvelin_Menu::rotateRight (int p, int length)
{
    for (int lane = 0; lane < kLanes; ++lane)
    {
        auto* laneCopy = scratch + lane * kSteps;

        for (int step = 0; step < kSteps; ++step)
            laneCopy[step] = gate (p, lane, step);

        // Step 0 takes the last step within the length, so A B C D becomes D A B C, which undoes
        // one Left.
        for (int step = 0; step < length; ++step)
            setGate (p, lane, step, laneCopy[step == 0 ? length - 1 : step - 1]);
    }
}

void Korvelin_Menu::loopPattern (int p, int length)
{
    // The new length is the largest multiple of the old one that still fits into 32 steps.
    const auto loopedLength = (float) kSteps - std::fmod ((float) kSteps, (float) length);

    for (int lane = 0; lane < kLanes; ++lane)
    {
        auto* laneCopy = scratch + lane * kSteps;

        for (int step = 0; step < kSteps; ++step)
            laneCopy[step] = gate (p, lane, step);

        // A full-length pattern has nothing to fill, and the lower bound keeps the remainder from
        // dividing by zero.
        if (1 <= length && length <= kSteps - 1)
            for (int step = length; step < kSteps; ++step)
                laneCopy[step] = laneCopy[step % length];

        for (int step = 0; step < kSteps; ++step)
            setGate (p, lane, step, laneCopy[step]);

        patternStore[pattern::lengthIndex (p)].exchange (loopedLength);
    }
}

} // namespace korvelin

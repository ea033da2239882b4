/*
 * Converts the flat pattern store to nested pattern, lane and step elements and back, and unpacks
 * the host's binary block into a parsed document. On reading, each number passes through
 * readNumber and a finite check with range limits before it is exchanged into the store, so the
 * audio side sees only usable values. Reading overwrites just the entries the document names, one
 * atomic at a time, so a reader on another thread can meet a mix of old and new patterns.
 */
#include "StateDocument.h"

#include "sequencer/PatternStore.h"
#include "UntrustedXml.h"

#include <cmath>
#include <optional>

namespace korvelin::state
{
namespace
{
    const juce::Identifier kPatternTag { "Pattern" };
    const juce::Identifier kLaneTag { "LANE" };
    const juce::Identifier kStepTag { "STEP" };
    const juce::Identifier kIdAttribute { "id" };
    const juce::Identifier kLengthAttribute { "length" };
    const juce::Identifier kGateAttribute { "gate" };

    // The same value as juce::AudioProcessor's private magic number of the XML container ("VC2!").
    constexpr juce::uint32 kHostStateMagic = 0x21324356;

    /** The n-th child element, counted over elements only (text between them is not an element). */
    const juce::XmlElement* childElement (const juce::XmlElement& parent, int index)
    {
        // The index drops only for non-text children, thanks to the short circuit. With index 1
        // and children text, A, B, the text is passed over, A takes the index to 0 and B is
        // returned.
        for (auto* child : parent.getChildIterator())
            if (! child->isTextElement() && index-- == 0)
                return child;

        return nullptr;
    }

    /** The attribute read with the framework's text-to-double conversion, or nothing when the attribute
        is missing or its text does not start with a number.
    */
    std::optional<double> readNumber (const juce::XmlElement& element, const juce::Identifier& attribute)
    {
        if (! element.hasAttribute (attribute.toString()))
            return std::nullopt;

        const auto text = element.getStringAttribute (attribute);
        // Leading blanks are skipped first, so that end differs from start only if the conversion
        // consumed part of a number. "12abc" gives 12, while "inf" and "nan" also convert, which
        // is why callers test for a finite value.
        const auto start = text.getCharPointer().findEndOfWhitespace();
        auto end = start;
        const auto value = juce::CharacterFunctions::readDoubleValue (end);

        if (end == start)
            return std::nullopt;

        return value;
    }

    /** A gate as the store may hold it: a missing or unreadable one is 0, as the framework reads it. */
    float sanitisedGate (std::optional<double> value)
    {
        // Tested before the limit below, which would let NaN through and turn infinity into an
        // open gate.
        if (! value.has_value() || ! std::isfinite (*value))
            return pattern::kGateClosed;

        return (float) juce::jlimit (0.0, 1.0, *value);
    }

    void readLane (const juce::XmlElement& lane, std::atomic<float>* store, int patternIndex, int laneIndex)
    {
        // Looks up each store step by its id text instead of indexing with ids from the document,
        // so an id of 40 is ignored and cannot write outside the lane. With duplicate ids the
        // first one wins.
        for (int step = 0; step < pattern::kSteps; ++step)
            if (auto* stepElement = lane.getChildByAttribute (kIdAttribute, juce::String (step)))
                store[pattern::gateIndex (patternIndex, laneIndex, step)].exchange (sanitisedGate (readNumber (*stepElement, kGateAttribute)));
    }
} // namespace

const juce::XmlElement* findChildWithTag (const juce::XmlElement& parent, juce::StringRef tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName() == tag)
            return child;

    return nullptr;
}

std::unique_ptr<juce::XmlElement> createSequencerXml (const std::atomic<float>* store)
{
    auto sequencer = std::make_unique<juce::XmlElement> (kSequencerTag);

    for (int p = 0; p < pattern::kPatterns; ++p)
    {
        // Each parent takes ownership of the raw pointer through addChildElement. Patterns and
        // lanes must be added in store order, because reading goes by position and ignores their
        // ids.
        auto* patternElement = new juce::XmlElement (kPatternTag);
        patternElement->setAttribute (kIdAttribute, p);
        patternElement->setAttribute (kLengthAttribute, (double) store[pattern::lengthIndex (p)].load());

        for (int l = 0; l < pattern::kLanes; ++l)
        {
            auto* laneElement = new juce::XmlElement (kLaneTag);
            laneElement->setAttribute (kIdAttribute, l);

            for (int s = 0; s < pattern::kSteps; ++s)
            {
                auto* stepElement = new juce::XmlElement (kStepTag);
                stepElement->setAttribute (kIdAttribute, s);
                stepElement->setAttribute (kGateAttribute, (double) store[pattern::gateIndex (p, l, s)].load());
                laneElement->addChildElement (stepElement);
            }

            patternElement->addChildElement (laneElement);
        }

        sequencer->addChildElement (patternElement);
    }

    return sequencer;
}

void readSequencerXml (const juce::XmlElement& sequencer, std::atomic<float>* store)
{
    for (int p = 0; p < pattern::kPatterns; ++p)
    {
        // A document with three patterns updates patterns 0 to 2 and leaves the rest alone;
        // elements beyond the last store pattern are not read.
        const auto* patternElement = childElement (sequencer, p);

        if (patternElement == nullptr)
            continue;

        // The step clock divides by the length and counts up to it: an unusable one keeps the old.
        if (const auto length = readNumber (*patternElement, kLengthAttribute); length.has_value() && std::isfinite (*length))
            store[pattern::lengthIndex (p)].exchange ((float) juce::jlimit (1.0, (double) pattern::kSteps, *length));

        for (int l = 0; l < pattern::kLanes; ++l)
            if (const auto* laneElement = childElement (*patternElement, l))
                readLane (*laneElement, store, p, l);
    }
}

std::unique_ptr<juce::XmlElement> parseHostState (const void* data, int sizeInBytes)
{
    // The size test comes before the header is read: the magic and the text length fill 8 bytes,
    // so a block of exactly 8 has no text.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kHostStateMagic)
        return {};

    // The stored length is unsigned; one too large for an int turns negative here and is rejected
    // below.
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength <= 0)
        return {};

    // The smaller length wins, so a 100-byte block that claims 500 bytes of text is read for 92 at
    // most.
    return parseUntrustedXml (textFromUntrustedUtf8 (juce::addBytesToPointer (data, 8),
                                                     (size_t) juce::jmin (sizeInBytes - 8, textLength)));
}

} // namespace korvelin::state

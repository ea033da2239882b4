#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** The parts of the state document that belong to the pattern store, and the host-state container.

    The host's copy of the state and a preset file share one body: the parameter tree and a "Sequencer"
    element holding every pattern, lane and step. These functions write and read that element and
    unpack the container a host keeps the document in; the preset manager puts the pieces together.
    Patterns and lanes are matched by position, steps by their "id", so a document whose elements carry
    other tags or stand in another order still loads.
*/
namespace korvelin::state
{
/** The tag of the element that holds the pattern store. */
const juce::String kSequencerTag { "Sequencer" };

/** The first child element whose tag is exactly the given one; XML names are case-sensitive. */
const juce::XmlElement* findChildWithTag (const juce::XmlElement& parent, juce::StringRef tag);

/** Builds the "Sequencer" element from the pattern store, reading each element once. */
std::unique_ptr<juce::XmlElement> createSequencerXml (const std::atomic<float>* store);

/** Reads a "Sequencer" element into the pattern store; what the element lacks keeps its value.

    A pattern length is only stored when it is a finite number, clamped to 1 to 32 steps; a gate that
    is not finite is stored closed and any other is limited to 0 to 1, so no file can make the audio
    infinite or NaN.
*/
void readSequencerXml (const juce::XmlElement& sequencer, std::atomic<float>* store);

/** Unpacks the document from a host-state block written by juce::AudioProcessor::copyXmlToBinary
    (magic, text length, text); null when the block holds no document or one that is not safe to parse.
*/
std::unique_ptr<juce::XmlElement> parseHostState (const void* data, int sizeInBytes);

} // namespace korvelin::state

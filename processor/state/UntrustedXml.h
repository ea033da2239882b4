#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace korvelin
{
/** The deepest element nesting accepted from outside; the plug-in's own documents nest five levels. */
constexpr int kMaxUntrustedXmlNesting = 64;

/** Parses XML text that comes from outside the plug-in: a host's saved state or a preset file.

    Only documents of the plain form that the plug-in and the framework write reach the framework's
    parser: an optional XML declaration, comments, processing instructions before the root element,
    and elements with name="value" attributes (values with the predefined and numeric character
    references), with nothing but whitespace between them, nested at most kMaxUntrustedXmlNesting
    deep. On anything else the parser can follow a document type declaration (which may name other
    files to read, or entities that expand into themselves until the stack runs out), recurse once per
    nesting level, loop forever on a processing instruction followed by text (also reached through a
    malformed tag, whose rest it reads as text) or step past the end of the text on a multi-byte
    character cut short, so a crafted document could read unrelated files, hang or crash the host.
    A Debug build of the framework also stops at an assertion on a name that breaks XML's naming rule
    (one that starts with a digit, say), on an attribute named "base64:" and on text, where the state
    reader reads the document into a value tree; so names must follow the rule, that attribute name is
    refused and no element may hold text. Bytes that are not valid UTF-8 are read as Latin-1
    characters first; any other text is refused exactly as text that is not XML: the result is null.
    Text after the root element is ignored, as the parser ignores it.
*/
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

/** Text from bytes meant to be UTF-8, up to the first zero byte; a byte that is not part of a valid
    UTF-8 sequence is read as the Latin-1 character of that value, so the result is always valid.
*/
juce::String textFromUntrustedUtf8 (const void* data, size_t numBytes);

} // namespace korvelin

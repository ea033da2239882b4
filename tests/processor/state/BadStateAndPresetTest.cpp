/*
 * Feeds damaged, incomplete or unusual state documents to a processor and verifies which parts of
 * its state change. A source processor writes a good document, each table entry changes its
 * elements and then its bytes, and the result goes into a target processor either as a host-state
 * block or as a preset file. Parameters, preset path and pattern store are judged separately
 * against snapshots taken just before the load and against the source. The same pair of processors
 * serves the whole table, so the target carries its state from one case into the next.
 */
#include "StateTestSupport.h"

#include <functional>

using namespace state_test;

namespace
{
// Selects how the document is serialised in bytesFor and which entry point of the target receives
// it in check: setStateInformation or loadPreset. It also decides which path counts as loaded.
enum class Input
{
    hostState,
    presetFile
};

// The expectation for one part of the state. A document may be accepted in part, so each case
// holds three of these: with the parameter tree missing from a host state, for example, the
// parameters stay while path and patterns are loaded.
enum class Outcome
{
    unchanged,
    loaded
};

using DocumentEdit = std::function<void (juce::XmlElement&)>;
using BytesEdit = std::function<juce::MemoryBlock (const juce::MemoryBlock& good)>;
using StoreEdit = std::function<void (std::vector<float>& expected, const std::vector<float>& before)>;

/** One bad (or odd) input, made from a good document of the source by an edit of its elements
    and then of its bytes (either may be absent), and what it must leave in the target.
*/
struct Case
{
    // Also forms the file name and the expected alert text of a preset case, so it must be usable
    // in a file name.
    const char* name;
    Input input;
    // Runs on the element tree before it is written out, so it can only make changes that still
    // serialise through XmlElement. Null leaves the tree as the source wrote it.
    DocumentEdit edit;
    // Receives the serialised result of the edit and returns what is actually loaded. Broken
    // syntax, cut text and damaged headers have to be made here, because an element tree cannot
    // express them.
    BytesEdit bytes;
    Outcome parameters;
    Outcome path;
    Outcome patterns;
    // Receives the target's earlier store as well, so that an entry the document does not supply
    // can be put back to its old value.
    StoreEdit storeEdit = nullptr;      // adjusts the expected store after a load
    // True demands exactly one alert with the incompatible-format text; false demands that no
    // alert appears at all.
    bool warns = false;
};

// Gives null when the section is absent or its tag differs, and the helpers below dereference the
// result unchecked. An edit must therefore use them before it removes or renames the section.
juce::XmlElement* sequencerOf (juce::XmlElement& document) { return document.getChildByName ("Sequencer"); }
juce::XmlElement* patternOf (juce::XmlElement& document, int p) { return sequencerOf (document)->getChildElement (p); }
juce::XmlElement* laneOf (juce::XmlElement& document, int p, int l) { return patternOf (document, p)->getChildElement (l); }
// All indices count from zero and follow document order, not the id attributes. In the good
// document position and step number agree, which lets an edit here be paired with the same numbers
// in pattern::gateIndex.
juce::XmlElement* stepOf (juce::XmlElement& document, int p, int l, int s) { return laneOf (document, p, l)->getChildElement (s); }

// Acts on pattern 2, the same one expectLength and keepLength address; the three must change
// together. The text pointer is captured without a copy, so it must outlive the returned edit, as
// a string literal does.
DocumentEdit setLengthText (const char* text)
{
    return [text] (juce::XmlElement& d) { patternOf (d, 2)->setAttribute ("length", text); };
}

// Acts on pattern 1, lane 3, step 7, the place expectGate describes. Three different indices make
// a mix-up of pattern, lane and step show as a wrong store entry.
DocumentEdit setGateText (const char* text)
{
    return [text] (juce::XmlElement& d) { stepOf (d, 1, 3, 7)->setAttribute ("gate", text); };
}

// The expected store starts as a full copy of the source's, so this changes one entry and still
// demands that all others were loaded.
StoreEdit expectLength (float length)
{
    return [length] (std::vector<float>& expected, const std::vector<float>&) { expected[(size_t) pattern::lengthIndex (2)] = length; };
}

// For a length that cannot be read: the rest of the document loads, but this one entry must hold
// what the target had before, not the source's value and not a default.
StoreEdit keepLength()
{
    return [] (std::vector<float>& expected, const std::vector<float>& before)
    { expected[(size_t) pattern::lengthIndex (2)] = before[(size_t) pattern::lengthIndex (2)]; };
}

StoreEdit expectGate (float gate)
{
    return [gate] (std::vector<float>& expected, const std::vector<float>&) { expected[(size_t) pattern::gateIndex (1, 3, 7)] = gate; };
}

// Ignores the good bytes altogether. The block is captured by value, so the edit owns its data for
// as long as the table entry lives.
BytesEdit replacedBy (juce::MemoryBlock block)
{
    return [block] (const juce::MemoryBlock&) { return block; };
}

BytesEdit replacedByText (const juce::String& text)
{
    // The byte count leaves out the terminating zero, so the block ends with the last character of
    // the text, as a preset file does.
    return replacedBy (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

juce::MemoryBlock firstHalf (const juce::MemoryBlock& good)
{
    // For a host-state block the header survives, and its length field still counts the whole
    // text, so it promises more bytes than the block holds. For a preset file the text simply
    // stops midway.
    return juce::MemoryBlock (good.getData(), good.getSize() / 2);
}

juce::MemoryBlock withUnknownEntity (const juce::MemoryBlock& good)
{
    // The reference is never declared in the document. It has to be put into the text, because
    // setting it as an attribute value would write the ampersand escaped and so as ordinary
    // characters.
    const auto text = good.toString().replace ("product=\"Quindle v4\"", "product=\"&product;\"");
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Packs text the way copyXmlToBinary does: four bytes of magic, four bytes of text length, the
// text, then a zero byte, nine bytes more than the text. The size is passed separately so that
// text ending in the middle of a UTF-8 character can be packed unaltered.
juce::MemoryBlock containerOf (const char* text, size_t size)
{
    juce::MemoryOutputStream out;
    // writeInt writes little-endian, so these four bytes read VC2! in memory, the same start the
    // eight-byte case spells out.
    out.writeInt (0x21324356);
    // Counts the text only, without the header and the closing zero.
    out.writeInt ((int) size);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock containerOf (const juce::String& text)
{
    return containerOf (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** The good bytes with a piece of the document's text replaced; a host-state block is packed again
    around the new text, so that only the text differs.
*/
BytesEdit withTextReplaced (const char* from, const char* to)
{
    return [from, to] (const juce::MemoryBlock& good)
    {
        // The first four bytes tell the two formats apart, since a preset file begins directly
        // with its text. This lets one edit serve both kinds of input.
        const auto isContainer = juce::ByteOrder::littleEndianInt (good.getData()) == 0x21324356;
        // Skips the 8 header bytes and leaves out the final zero as well: a block of 109 bytes
        // holds 100 bytes of text.
        const auto text = isContainer ? juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int) good.getSize() - 9)
                                      : good.toString();
        // Replaces every occurrence, so a piece that appears in several patterns is changed in
        // each of them.
        const auto edited = text.replace (from, to);
        // Without this check, a search text that no longer matches the writer's output would leave
        // the document good, and the case would no longer test its subject.
        EXPECT_NE (edited, text) << "the good document holds no " << from;
        // Packing again gives the header the length of the edited text. With the old length the
        // block could be refused for its header, and the case would say nothing about the text.
        return isContainer ? containerOf (edited) : juce::MemoryBlock (edited.toRawUTF8(), edited.getNumBytesAsUTF8());
    };
}

// The entity contains a reference to itself, so expanding it has no end; a reader has to notice
// the loop or refuse the document to return at all.
const juce::String kRecursiveEntity = "<?xml version=\"1.0\"?><!DOCTYPE Korvelin [<!ENTITY loop \"x&loop;x\">]>"
                                      "<Korvelin product=\"&loop;\"><Sequencer/></Korvelin>";

// The framework's parser never returns from this one.
const juce::String kInstructionInside = "<Korvelin presetPath=\"/x.kq\" product=\"Quindle v4\"><Sequencer><?note?> text</Sequencer></Korvelin>";

// A three-byte character cut off by the end of the text, inside an attribute that is never closed.
const char kCutShortCharacter[] = "<Korvelin presetPath=\"/p\"><Sequencer><Pattern length=\"7\xe2\x82";

juce::String deeplyNestedDocument()
{
    // 200,000 opening tags, about 600,000 characters, none of them closed. A reader that calls
    // itself once per level would need 200,000 nested calls, which can exhaust the stack.
    return "<Korvelin product=\"Quindle v4\"><Sequencer>" + juce::String::repeatedString ("<a>", 200000) + "</Sequencer></Korvelin>";
}

// Holds the two processors and runs one case at a time. SetUp runs once per test, not once per
// table entry.
class BadInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fillWithDistinctState (target, 1);
        target.getPresetManager().setCurrentPresetPath ("/presets/Target.kq");
        // Collects the alerts in place of a dialog, so check can count them and compare their
        // text.
        target.getPresetManager().setAlertPresenter ([this] (const juce::MessageBoxOptions& options) { alerts.add (options.getMessage()); });

        fillWithDistinctState (source, 2);
        source.getPresetManager().setCurrentPresetPath ("/presets/Source.kq");

        // If both processors held the same parameters, a refused document and a loaded one would
        // leave the same result and the parameter comparison would prove nothing.
        ASSERT_NE (parameterSnapshot (source), parameterSnapshot (target));
    }

    /** The good document of the source for the given input, as the plug-in writes it. */
    juce::XmlElement goodDocument (Input input)
    {
        if (input == Input::hostState)
            return source.getPresetManager().createStateXml();

        // Goes through a real save and reads the file back, so the edits start from exactly what a
        // preset file contains. Every call writes the same file again.
        const auto file = folder.getChildFile ("Good.kq");
        source.getPresetManager().savePreset (file);
        const auto parsed = juce::parseXML (file);
        // parseXML gives null when the file is missing or is not XML; an element must be returned
        // all the same, so it gets a root tag no preset has.
        return parsed != nullptr ? *parsed : juce::XmlElement ("NotWritten");
    }

    juce::MemoryBlock bytesFor (const Case& c)
    {
        auto document = goodDocument (c.input);

        // The order is fixed: elements first, then serialisation, then bytes, since each stage
        // works on the result of the one before.
        if (c.edit != nullptr)
            c.edit (document);

        juce::MemoryBlock block;

        if (c.input == Input::hostState)
        {
            // Adds the binary header and the closing zero; the preset branch below yields bare
            // UTF-8 text instead.
            juce::AudioProcessor::copyXmlToBinary (document, block);
        }
        else
        {
            const auto text = presetFileText (document);
            block.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        return c.bytes != nullptr ? c.bytes (block) : block;
    }

    // Takes the snapshots, builds the bytes, loads them and compares. An ASSERT that fails in here
    // leaves only this function, so the remaining cases still run.
    void check (const Case& c)
    {
        SCOPED_TRACE (c.name);
        // Alerts of an earlier case would otherwise count towards this one.
        alerts.clear();

        // Must be read before the load and afresh for each case, because earlier cases may have
        // loaded something into the target.
        const auto parametersBefore = parameterSnapshot (target);
        const auto storeBefore = storeSnapshot (target);
        const auto pathBefore = target.getPresetManager().getCurrentPresetPath();
        const auto bytes = bytesFor (c);
        const auto file = folder.getChildFile (juce::String ("Case ") + c.name + ".kq");

        if (c.input == Input::hostState)
        {
            target.setStateInformation (bytes.getData(), (int) bytes.getSize());
        }
        else
        {
            file.replaceWithData (bytes.getData(), bytes.getSize());
            target.getPresetManager().loadPreset (file);
        }

        EXPECT_EQ (parameterSnapshot (target), c.parameters == Outcome::loaded ? parameterSnapshot (source) : parametersBefore);

        // A host state brings the path written in the document, while a preset takes the path of
        // the file it was loaded from. The case with a presetPath attribute inside a preset file
        // relies on this: the attribute must not win.
        const auto loadedPath = c.input == Input::hostState ? source.getPresetManager().getCurrentPresetPath() : file.getFullPathName();
        EXPECT_EQ (target.getPresetManager().getCurrentPresetPath(), c.path == Outcome::loaded ? loadedPath : pathBefore);

        // Begins with one store as a whole, the source's or the target's earlier one; the case's
        // store edit then changes the entries that deviate from it.
        auto expectedStore = c.patterns == Outcome::loaded ? storeSnapshot (source) : storeBefore;
        if (c.storeEdit != nullptr)
            c.storeEdit (expectedStore, storeBefore);
        EXPECT_EQ (storeSnapshot (target), expectedStore);

        if (c.warns)
        {
            // Stops here if the count is wrong, before the first alert is read. The message names
            // the preset by its file name without the extension.
            ASSERT_EQ (alerts.size(), 1);
            EXPECT_EQ (alerts[0], "Unable to read data from preset \"Case " + juce::String (c.name)
                                      + "\": incompatible format. Please remove this file from the preset folder.");
        }
        else
        {
            // Input that cannot be read as XML also ends up here: it is refused silently, and the
            // table expects a warning only for readable documents with the wrong root tag or
            // product.
            EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString (" | ");
        }

        // An infinity equals itself, so one present in both the expected and the actual store
        // would pass the comparison above.
        for (const auto value : storeSnapshot (target))
            ASSERT_TRUE (std::isfinite (value));
    }

    // Declared before the processors and therefore destroyed after them, so the folder object
    // outlives both.
    TemporaryFolder folder;
    // The target receives every input; the source only writes documents and supplies the expected
    // values.
    KorvelinTemplateAudioProcessor target, source;
    juce::StringArray alerts;
};

// Short names that keep each table entry to one readable row.
constexpr auto H = Input::hostState;
constexpr auto P = Input::presetFile;
constexpr auto unchanged = Outcome::unchanged;
constexpr auto loaded = Outcome::loaded;

// The three outcomes in a row are parameters, preset path and patterns, in that order. The two
// inputs differ when the parameter tree is missing: a host state still sets the path, a preset
// file leaves it, and both load the patterns.
std::vector<Case> cases()
{
    // Steps are matched by the exact text of their id: "05" and " 5" belong to no step, so step 5
    // keeps the gate it had. An unreadable gate, in contrast, becomes 0, while an unreadable
    // length keeps the stored one.
    return {
        // Blocks that hold no document.
        { "empty block", H, nullptr, replacedBy ({}), unchanged, unchanged, unchanged },
        { "eight bytes", H, nullptr, replacedBy (juce::MemoryBlock ("VC2!\x04\0\0\0", 8)), unchanged, unchanged, unchanged },
        { "wrong magic", H, nullptr, [] (const juce::MemoryBlock& good) { auto b = good; b[0] = 'X'; return b; }, unchanged, unchanged, unchanged },
        { "zero text length", H, nullptr, [] (const juce::MemoryBlock& good) { auto b = good; b.copyFrom ("\0\0\0\0", 4, 4); return b; }, unchanged, unchanged, unchanged },
        { "not XML", H, nullptr, replacedBy (containerOf ("this is not a state")), unchanged, unchanged, unchanged },
        { "truncated block", H, nullptr, firstHalf, unchanged, unchanged, unchanged },
        { "recursive entity", H, nullptr, replacedBy (containerOf (kRecursiveEntity)), unchanged, unchanged, unchanged },
        { "deep nesting", H, nullptr, replacedBy (containerOf (deeplyNestedDocument())), unchanged, unchanged, unchanged },
        { "instruction inside an element", H, nullptr, replacedBy (containerOf (kInstructionInside)), unchanged, unchanged, unchanged },
        { "cut-short character", H, nullptr, replacedBy (containerOf (kCutShortCharacter, sizeof (kCutShortCharacter) - 1)), unchanged, unchanged, unchanged },

        // Names that break XML's naming rule, and text where the reader takes elements only: a Debug
        // build of the framework stops at an assertion on them, so they are not XML to the plug-in.
        { "attribute name starting with a digit", H, nullptr, withTextReplaced ("<Korvelin ", "<Korvelin 1x=\"2\" "), unchanged, unchanged, unchanged },
        { "tag name starting with a digit", H, nullptr, withTextReplaced ("<Sequencer>", "<Sequencer><1abc/>"), unchanged, unchanged, unchanged },
        { "binary attribute without a name", H, nullptr, withTextReplaced ("</Parameters>", "<PARAM base64:=\"0.\" id=\"Spare\"/></Parameters>"), unchanged, unchanged, unchanged },
        { "text before a parameter", H, nullptr, withTextReplaced ("<Parameters>", "<Parameters>junk"), unchanged, unchanged, unchanged },
        { "text inside a parameter", H, nullptr, withTextReplaced ("</Parameters>", "<PARAM id=\"Spare\" value=\"1\">junk</PARAM></Parameters>"), unchanged, unchanged, unchanged },
        { "character reference in the parameter tree", H, nullptr, withTextReplaced ("<Parameters>", "<Parameters>&#65;"), unchanged, unchanged, unchanged },
        { "CDATA section in the parameter tree", H, nullptr, withTextReplaced ("<Parameters>", "<Parameters><![CDATA[junk]]>"), unchanged, unchanged, unchanged },
        { "text in the sequencer", H, nullptr, withTextReplaced ("<Sequencer>", "<Sequencer>junk"), unchanged, unchanged, unchanged },

        // Documents of another maker.
        { "wrong root tag", H, [] (juce::XmlElement& d) { d.setTagName ("Quindle"); }, nullptr, unchanged, unchanged, unchanged },
        { "root tag in other case", H, [] (juce::XmlElement& d) { d.setTagName ("korvelin"); }, nullptr, unchanged, unchanged, unchanged },

        // Sections missing: what is there is read.
        { "no parameter tree", H, [] (juce::XmlElement& d) { d.removeChildElement (d.getChildByName ("Parameters"), true); }, nullptr, unchanged, loaded, loaded },
        { "no sequencer", H, [] (juce::XmlElement& d) { d.removeChildElement (sequencerOf (d), true); }, nullptr, loaded, loaded, unchanged },
        { "no preset path", H, [] (juce::XmlElement& d) { d.removeAttribute ("presetPath"); }, nullptr, loaded, unchanged, loaded },
        { "empty preset path", H, [] (juce::XmlElement& d) { d.setAttribute ("presetPath", ""); }, nullptr, loaded, unchanged, loaded },
        { "sequencer tag in other case", H, [] (juce::XmlElement& d) { sequencerOf (d)->setTagName ("sequencer"); }, nullptr, loaded, loaded, unchanged },
        { "too few children", H, [] (juce::XmlElement& d)
          {
              auto* sequencer = sequencerOf (d);
              // Removing index 3 moves the next pattern into its place, so the loop repeats on the
              // same index until only patterns 0 to 2 are left.
              while (sequencer->getNumChildElements() > 3)
                  sequencer->removeChildElement (sequencer->getChildElement (3), true);
              auto* shortPattern = patternOf (d, 1);
              // Pattern 1 keeps lanes 0 and 1 in the same way. Its element and length attribute
              // remain, so its length is still loaded.
              while (shortPattern->getNumChildElements() > 2)
                  shortPattern->removeChildElement (shortPattern->getChildElement (2), true);
              // Takes one step from the end of a lane, the smallest possible gap: 31 steps are
              // loaded and the last keeps its gate.
              laneOf (d, 0, 0)->removeChildElement (stepOf (d, 0, 0, 31), true);
          },
          nullptr, loaded, loaded, loaded,
          [] (std::vector<float>& expected, const std::vector<float>& before)
          {
              // Patterns without an element keep length and gates: 5 lengths and 5 * 8 * 32 = 1280
              // gates stay as they were, since absence must not clear anything.
              for (int p = 3; p < 8; ++p)
              {
                  expected[(size_t) pattern::lengthIndex (p)] = before[(size_t) pattern::lengthIndex (p)];
                  for (int l = 0; l < 8; ++l)
                      for (int s = 0; s < 32; ++s)
                          expected[(size_t) pattern::gateIndex (p, l, s)] = before[(size_t) pattern::gateIndex (p, l, s)];
              }
              // Lanes 2 to 7 of pattern 1, 6 * 32 = 192 gates, but not the pattern's length.
              for (int l = 2; l < 8; ++l)
                  for (int s = 0; s < 32; ++s)
                      expected[(size_t) pattern::gateIndex (1, l, s)] = before[(size_t) pattern::gateIndex (1, l, s)];
              expected[(size_t) pattern::gateIndex (0, 0, 31)] = before[(size_t) pattern::gateIndex (0, 0, 31)];
          } },

        // Matching by position and by step number.
        { "other tags, shuffled lane ids and steps", H, [] (juce::XmlElement& d)
          {
              for (auto* patternElement : sequencerOf (d)->getChildIterator())
              {
                  // Tag and id become useless for telling patterns apart, yet the whole store must
                  // equal the source's, which only matching by position can give.
                  patternElement->setTagName ("Slot");
                  patternElement->setAttribute ("id", "9");
                  int laneNumber = 7;
                  for (auto* lane : patternElement->getChildIterator())
                  {
                      // The ids run from 7 down to 0, opposite to the position, so a reader that
                      // went by lane id would put the gates into the wrong lanes.
                      lane->setAttribute ("id", laneNumber--);
                      // The steps are gathered first because taking children out while the
                      // iterator walks them would break the walk.
                      juce::Array<juce::XmlElement*> steps;
                      for (auto* step : lane->getChildIterator())
                          steps.add (step);
                      // False detaches the step without deleting it. Until it is added again
                      // below, no element owns it.
                      for (auto* step : steps)
                          lane->removeChildElement (step, false);
                      // Appends the steps in the order 25, 18, 11, 4, 29 and so on: with 32 steps,
                      // i = 31 gives 217 % 32 = 25. As 7 and 32 share no factor, each step is
                      // added exactly once; with a count divisible by 7 some would be added twice
                      // and others lost.
                      for (int i = steps.size(); --i >= 0;)
                          lane->addChildElement (steps[(i * 7) % steps.size()]);
                  }
              }
          },
          nullptr, loaded, loaded, loaded },
        { "step id 05", H, [] (juce::XmlElement& d) { stepOf (d, 1, 3, 5)->setAttribute ("id", "05"); }, nullptr, loaded, loaded, loaded,
          [] (std::vector<float>& expected, const std::vector<float>& before)
          { expected[(size_t) pattern::gateIndex (1, 3, 5)] = before[(size_t) pattern::gateIndex (1, 3, 5)]; } },
        { "step id with a blank", H, [] (juce::XmlElement& d) { stepOf (d, 1, 3, 5)->setAttribute ("id", " 5"); }, nullptr, loaded, loaded, loaded,
          [] (std::vector<float>& expected, const std::vector<float>& before)
          { expected[(size_t) pattern::gateIndex (1, 3, 5)] = before[(size_t) pattern::gateIndex (1, 3, 5)]; } },

        // Lengths: a usable number is clamped to 1 to 32, anything else keeps the stored length.
        { "length 0", H, setLengthText ("0"), nullptr, loaded, loaded, loaded, expectLength (1.0f) },
        { "length -3", H, setLengthText ("-3"), nullptr, loaded, loaded, loaded, expectLength (1.0f) },
        { "length 99", H, setLengthText ("99"), nullptr, loaded, loaded, loaded, expectLength (32.0f) },
        { "length 1e30", H, setLengthText ("1e30"), nullptr, loaded, loaded, loaded, expectLength (32.0f) },
        { "length 12.0", H, setLengthText ("12.0"), nullptr, loaded, loaded, loaded, expectLength (12.0f) },
        { "length abc", H, setLengthText ("abc"), nullptr, loaded, loaded, loaded, keepLength() },
        { "length empty", H, setLengthText (""), nullptr, loaded, loaded, loaded, keepLength() },
        { "length nan", H, setLengthText ("nan"), nullptr, loaded, loaded, loaded, keepLength() },
        { "length inf", H, setLengthText ("inf"), nullptr, loaded, loaded, loaded, keepLength() },
        { "length missing", H, [] (juce::XmlElement& d) { patternOf (d, 2)->removeAttribute ("length"); }, nullptr, loaded, loaded, loaded, keepLength() },

        // Gates: stored as read inside 0 to 1, limited outside it, closed when unreadable.
        { "gate 0.5", H, setGateText ("0.5"), nullptr, loaded, loaded, loaded, expectGate (0.5f) },
        { "gate abc", H, setGateText ("abc"), nullptr, loaded, loaded, loaded, expectGate (0.0f) },
        { "gate nan", H, setGateText ("nan"), nullptr, loaded, loaded, loaded, expectGate (0.0f) },
        { "gate inf", H, setGateText ("inf"), nullptr, loaded, loaded, loaded, expectGate (0.0f) },
        { "gate -inf", H, setGateText ("-inf"), nullptr, loaded, loaded, loaded, expectGate (0.0f) },
        { "gate 1e30", H, setGateText ("1e30"), nullptr, loaded, loaded, loaded, expectGate (1.0f) },
        { "gate -2", H, setGateText ("-2"), nullptr, loaded, loaded, loaded, expectGate (0.0f) },
        { "gate missing", H, [] (juce::XmlElement& d) { stepOf (d, 1, 3, 7)->removeAttribute ("gate"); }, nullptr, loaded, loaded, loaded, expectGate (0.0f) },

        // Preset files.
        { "empty file", P, nullptr, replacedBy ({}), unchanged, unchanged, unchanged },
        { "garbage file", P, nullptr, replacedByText ("not a preset at all"), unchanged, unchanged, unchanged },
        { "truncated file", P, nullptr, firstHalf, unchanged, unchanged, unchanged },
        { "wrong root tag", P, [] (juce::XmlElement& d) { d.setTagName ("Quindle"); }, nullptr, unchanged, unchanged, unchanged, nullptr, true },
        { "root tag in other case", P, [] (juce::XmlElement& d) { d.setTagName ("KORVELIN"); }, nullptr, unchanged, unchanged, unchanged, nullptr, true },
        { "product missing", P, [] (juce::XmlElement& d) { d.removeAttribute ("product"); }, nullptr, unchanged, unchanged, unchanged, nullptr, true },
        { "other product", P, [] (juce::XmlElement& d) { d.setAttribute ("product", "Quindle v3"); }, nullptr, unchanged, unchanged, unchanged, nullptr, true },
        { "product in other case", P, [] (juce::XmlElement& d) { d.setAttribute ("product", "quindle v4"); }, nullptr, unchanged, unchanged, unchanged, nullptr, true },
        { "other version", P, [] (juce::XmlElement& d) { d.setAttribute ("version", "9.9.9"); }, nullptr, loaded, loaded, loaded },
        { "preset path inside", P, [] (juce::XmlElement& d) { d.setAttribute ("presetPath", "/elsewhere/Other.kq"); }, nullptr, loaded, loaded, loaded },
        { "no parameter tree", P, [] (juce::XmlElement& d) { d.removeChildElement (d.getChildByName ("Parameters"), true); }, nullptr, unchanged, unchanged, loaded },
        { "no sequencer", P, [] (juce::XmlElement& d) { d.removeChildElement (sequencerOf (d), true); }, nullptr, loaded, loaded, unchanged },
        { "gate nan", P, setGateText ("nan"), nullptr, loaded, loaded, loaded, expectGate (0.0f) },
        { "length 99", P, setLengthText ("99"), nullptr, loaded, loaded, loaded, expectLength (32.0f) },
        { "recursive entity", P, nullptr, replacedByText (kRecursiveEntity), unchanged, unchanged, unchanged },
        { "deep nesting", P, nullptr, replacedByText (deeplyNestedDocument()), unchanged, unchanged, unchanged },
        { "instruction inside an element", P, nullptr, replacedByText (kInstructionInside), unchanged, unchanged, unchanged },
        { "unknown entity", P, nullptr, withUnknownEntity, unchanged, unchanged, unchanged },
        { "attribute name starting with a digit", P, nullptr, withTextReplaced ("<Korvelin ", "<Korvelin 1x=\"2\" "), unchanged, unchanged, unchanged },
        { "tag name starting with a digit", P, nullptr, withTextReplaced ("<Sequencer>", "<Sequencer>\r\n    <1abc/>"), unchanged, unchanged, unchanged },
        { "text before a parameter", P, nullptr, withTextReplaced ("<Parameters>", "<Parameters>junk"), unchanged, unchanged, unchanged },
        { "text in a lane", P, nullptr, withTextReplaced ("<LANE id=\"0\">", "<LANE id=\"0\">junk"), unchanged, unchanged, unchanged },
    };
}
} // namespace

// Runs the table in its written order on one fixture; a failure is traced to its entry by the case
// name.
TEST_F (BadInput, EachLeavesWhatItMust)
{
    for (const auto& c : cases())
        check (c);
}

/*
 * Carries values both ways between one host parameter and one listener. Changes come from the
 * framework attachment through parameterChangeCallback as plain values; edits come in as 0 to 1
 * positions and leave as plain values. The constructor sets parameter and attachment together, so
 * testing either one tells whether the object is bound.
 */
#include "Korvelin_ParameterAttachment.h"

namespace korvelin
{
Korvelin_ParameterAttachment::Korvelin_ParameterAttachment (juce::AudioProcessorValueTreeState& parameterSet,
                                                            juce::String parameterId)
    : state (parameterSet)
{
    parameter = state.getParameter (parameterId);

    if (parameter != nullptr)
        attachment = std::make_unique<juce::ParameterAttachment> (*parameter,
                                                                  [this] (float value) { parameterChangeCallback (value); },
                                                                  nullptr);
}

Korvelin_ParameterAttachment::~Korvelin_ParameterAttachment()
{
    attachment.reset();
    listener = nullptr;
}

void Korvelin_ParameterAttachment::setListener (Korvelin_ParameterListener* newListener)
{
    // Stored before the initial update, because that update comes back through
    // parameterChangeCallback, which reads this member.
    listener = newListener;

    if (listener != nullptr && attachment != nullptr)
        attachment->sendInitialUpdate();
}

void Korvelin_ParameterAttachment::setNormalisedValue (float value)
{
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    // Snapping needs plain units: on a linear range of 0 to 10 with a step of 1, 0.34 becomes 3.4
    // and then 3, while 1.2 is first clamped to 1 and gives 10.
    const auto plain = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, value)));
    attachment->setValueAsPartOfGesture (plain);
}

void Korvelin_ParameterAttachment::recallDefault()
{
    if (parameter != nullptr)
        setNormalisedValue (parameter->getDefaultValue());
}

void Korvelin_ParameterAttachment::sendBeginGesture()
{
    if (attachment != nullptr)
        attachment->beginGesture();
}

void Korvelin_ParameterAttachment::sendEndGesture()
{
    if (attachment != nullptr)
        attachment->endGesture();
}

juce::String Korvelin_ParameterAttachment::getParameterId() const
{
    return parameter != nullptr ? parameter->getParameterID() : juce::String();
}

void Korvelin_ParameterAttachment::parameterChangeCallback (float value)
{
    if (listener != nullptr)
        listener->parameterChanged (parameter, value);
}

} // namespace korvelin

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The listener list that every control of the panel offers its owner, for the control's own type.

    A control derives from ControlListeners<itself> and so gets its nested `Listener`
    (`Korvelin_Slider::Listener`, whose `controlChanged` takes a `Korvelin_Slider*`), addListener and
    removeListener, and calls notifyControlListeners() as the last step of each mouse handler that tells
    its owners; the control's own documentation says which handlers those are. The panel registers
    nothing here: these are the hooks through which an owner can follow a control.
*/
template <typename Control>
class ControlListeners
{
public:
    /** Follows one control of this type. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Called with the control that was used, after the control has done its own work. */
        virtual void controlChanged (Control* control) = 0;
    };

    /** Registers an owner that follows this control. */
    void addListener (Listener* listener) { listeners.add (listener); }

    /** Removes an owner registered with addListener. */
    void removeListener (Listener* listener) { listeners.remove (listener); }

protected:
    ControlListeners() = default;
    ~ControlListeners() = default;

    /** Calls controlChanged on every registered owner. The calls stop when one of them deletes the
        control, so the caller must not touch its members after this returns.
    */
    void notifyControlListeners()
    {
        auto& control = static_cast<Control&> (*this);
        const juce::Component::BailOutChecker checker (&control);
        listeners.callChecked (checker, [&control] (Listener& l) { l.controlChanged (&control); });
    }

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (ControlListeners)
};

} // namespace korvelin

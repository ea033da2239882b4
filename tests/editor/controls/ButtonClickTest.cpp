/*
 * Runs one test body against two button classes and checks that a click is reported at the press,
 * once per press, wherever the release lands. The fixture registers a counter as listener and
 * drives the button with synthetic mouse events.
 */
#include "editor/ComponentTestSupport.h"
#include "controls/Korvelin_ShapeButton.h"
#include "controls/Korvelin_TextButton.h"

using namespace component_test;

namespace
{
template <typename ButtonType>
struct ButtonClickTest : ::testing::Test
{
    ButtonType button;
    ClickCounter counter;
    Mouse mouse { button };

    ButtonClickTest()
    {
        button.setBounds (0, 0, 20, 20);
        button.setVisible (true);
        button.addListener (&counter);
    }

    // The counter is declared after the button and so destroyed before it; removing it here keeps
    // the button from holding a dangling listener.
    ~ButtonClickTest() override { button.removeListener (&counter); }
};

using ButtonTypes = ::testing::Types<korvelin::Korvelin_ShapeButton, korvelin::Korvelin_TextButton>;
TYPED_TEST_SUITE (ButtonClickTest, ButtonTypes);
} // namespace

TYPED_TEST (ButtonClickTest, FiresAtThePressAndAReleaseOutsideDoesNotCancelIt)
{
    this->mouse.down ({ 10.0f, 10.0f });
    EXPECT_EQ (this->counter.clicks, 1) << "at the press";

    this->mouse.drag ({ 60.0f, 60.0f });
    this->mouse.up ({ 60.0f, 60.0f });
    EXPECT_EQ (this->counter.clicks, 1) << "released outside: neither cancelled nor repeated";

    this->mouse.down ({ 10.0f, 10.0f }, rightButton);
    this->mouse.up ({ 10.0f, 10.0f });
    EXPECT_EQ (this->counter.clicks, 2) << "released inside: still one click per press";
}

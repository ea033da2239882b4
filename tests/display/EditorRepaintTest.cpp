#include "editor/EditorTestSupport.h"
#include "host/window/ScreenGrab.h"
#include "controls/Korvelin_MenuButton.h"
#include "parameters/ProductConstants.h"
#include "pattern/Korvelin_Menu.h"

#include <functional>
#include <string>

namespace
{
/** The pixels, inside `area` or outside it, where two pictures of the window differ by more than
    `tolerance` colour levels, with the first few of them for the failure message.
*/
struct Difference
{
    int pixels = 0;
    std::string where;
};

enum class Where { inside, outside };

Difference compare (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& area, Where where,
                    int tolerance = 0)
{
    Difference d;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (area.containsPoint ({ x, y }) != (where == Where::inside))
                continue;

            const auto pa = a.getPixelAt (x, y);
            const auto pb = b.getPixelAt (x, y);

            if (component_test::distance (pa, pb) <= tolerance)
                continue;

            if (++d.pixels <= 8)
                d.where += " (" + std::to_string (x) + ", " + std::to_string (y) + ") " + component_test::describe (pa)
                           + " vs " + component_test::describe (pb);
        }
    }

    return d;
}

/** The editor window on the screen of the X server at a stored scale, pressed through its peer as a
    user's mouse presses it, and read back from the screen.
*/
struct EditorRepaint : public editor_test::EditorFixture,
                       public ::testing::WithParamInterface<float>
{
    component_test::RepaintRecorder* repainted = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();

    void SetUp() override
    {
        processor.getPreferenceManager().setPreference ("EditorScale", (double) GetParam());
        openEditor();
        ASSERT_NE (editor, nullptr);
        ASSERT_EQ (editor->getEditorInfo().scale, GetParam());

        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (component_test::runUntil ([this] { return editor->isShowing(); }));
        settledScreen();

        repainted = new component_test::RepaintRecorder (*editor);
        editor->setCachedComponentImage (repainted);
    }

    /** What the screen shows once the window has painted everything it was asked to. */
    juce::Image settledScreen()
    {
        if (auto* peer = editor->getPeer())
            peer->performAnyPendingRepaintsNow();

        auto shown = host_window_test::grabScreenArea (editor->getScreenBounds());

        for (int i = 0; i < 100; ++i)
        {
            component_test::dispatchPendingMessages();
            auto again = host_window_test::grabScreenArea (editor->getScreenBounds());

            if (component_test::sameImage (again, shown))
                break;

            shown = again;
        }

        return shown;
    }

    /** What the screen shows after the whole window has been painted again. */
    juce::Image freshScreen()
    {
        editor->repaint();
        return settledScreen();
    }

    /** A mouse event at a point of the panel's design, through the window's peer. */
    void mouse (juce::Point<float> designPoint, bool buttonDown)
    {
        const auto inWindow = designPoint * editor->getEditorInfo().scale;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow,
                                             buttonDown ? juce::ModifierKeys (component_test::leftButton) : juce::ModifierKeys(),
                                             juce::MouseInputSource::defaultPressure, 0.0f, time += buttonDown ? 1000 : 40);
    }

    void click (juce::Point<float> designPoint)
    {
        mouse (designPoint, true);
        mouse (designPoint, false);
    }

    /** The panel's first child of a control class, or null. */
    template <typename Control>
    Control* panelChild()
    {
        for (auto* c : panel().getChildren())
            if (auto* control = dynamic_cast<Control*> (c))
                return control;

        return nullptr;
    }
};

TEST_P (EditorRepaint, RepaintsEveryChangedPixelAsAPaintOfTheWholeWindow)
{
    auto* menu = panelChild<korvelin::Korvelin_Menu>();
    auto* button = panelChild<korvelin::Korvelin_MenuButton>();
    ASSERT_NE (menu, nullptr);
    ASSERT_NE (button, nullptr);
    const auto menuButton = button->getBounds().toFloat().getCentre();

    // Design pixels of the Time slider's track (546, 381, 120, 20), at fractions of a pixel so that the
    // thumb's edges fall between pixels.
    const auto onTimeSlider = [] (float x) { return juce::Point<float> (546.0f + x, 391.0f); };

    struct Action
    {
        const char* name;
        std::function<void()> perform;
    };

    const Action actions[] = {
        { "the pattern menu opened and closed with its button", [&]
          {
              click (menuButton);
              ASSERT_TRUE (component_test::runUntil ([&] { return menu->isVisible(); }));
              settledScreen();
              click (menuButton);
              ASSERT_TRUE (component_test::runUntil ([&] { return ! menu->isVisible(); }));
          } },
        { "the Time slider dragged", [&]
          {
              mouse (onTimeSlider (20.3f), true);
              settledScreen();
              mouse (onTimeSlider (47.9f), true);
              mouse (onTimeSlider (83.3f), true);
              mouse (onTimeSlider (83.3f), false);
          } },
        { "Mix set by the host", [&]
          {
              component_test::setPlainValue (component_test::parameterOf (processor.getParameterSet(), korvelin::kParameter_FilterMix), 77.0f);
          } },
    };

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.name);

        const auto before = settledScreen();
        repainted->areas.clear();

        action.perform();

        const auto after = settledScreen();
        const auto area = repainted->areas;
        const auto fresh = freshScreen();
        repainted->areas.clear();

        ASSERT_FALSE (area.isEmpty()) << "the action repaints part of the window";

        // Nothing changes outside the area that the window was asked to repaint.
        const auto missed = compare (after, fresh, area, Where::outside);
        EXPECT_EQ (missed.pixels, 0) << "outside " << area.getBounds().toString() << ":" << missed.where;

        // Within it, the controls paint what a paint of the whole window paints, whatever they painted
        // there before; where the area's edge cuts through a glyph, the rasteriser may round that pixel
        // one level apart. The screen itself may differ further at anti-aliased edges: the peer paints a
        // partial repaint with the device origin at the corner of the area, and the framework's
        // rasteriser places the edges of a rounded shape a little differently at another device position.
        const auto repaint = compare (component_test::repaintedOver (*editor, before, area), fresh, area, Where::inside, 1);
        EXPECT_EQ (repaint.pixels, 0) << "inside " << area.getBounds().toString() << ":" << repaint.where;
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, EditorRepaint, ::testing::Values (0.8f, 1.0f, 2.0f),
                          [] (const ::testing::TestParamInfo<float>& scale) { return "scale" + std::to_string ((int) (scale.param * 10.0f)); });

} // namespace

/*
 * Runs the appearing animation of panels and the endless sideways scroll, comparing values at
 * chosen moments. Panels are made hidden and configured first, because showing one is what starts
 * its animation; progress then reduces scale and both kinds of slide to one number, so the same
 * checks serve all three. The scroll test sets a position and a speed, steps a single frame and
 * reads where the position ended.
 */
#include "engine/ui/UiFixture.h"

#include "engine/ui/ScrollView.h"
#include "game/ui/AnimationAppear.h"
#include "game/ui/HorizontalScroll.h"

#include <gtest/gtest.h>

#include <vector>

namespace veradell::test {
namespace {

using game::AnimationAppear;
using game::HorizontalScroll;

class UiAnimationTest : public UiFixture {
protected:
    // A hidden panel that appears the way `setUp` says, over one second.
    AnimationAppear& panel(void (*setUp)(AnimationAppear&)) {
        RectTransform& rect = widget("Panel", canvas(), {0, 0}, {200, 100});
        // Hidden before the component is added, so the settings made below are in place when the
        // panel is first shown.
        rect.object().setActive(false);
        auto& appear = rect.object().addComponent<AnimationAppear>();
        appear.timeAnimation = 1.0f;
        setUp(appear);
        return appear;
    }

    // Where the animated value stands: the scale's x, or the slide's x.
    static float progress(AnimationAppear& appear) {
        // The order of the questions matters: ComponentType tells the two slides apart and has no
        // bearing on a scale.
        if (appear.animationType == AnimationAppear::AnimationType::Scale) return appear.transform().localScale().x;
        if (appear.ComponentType == AnimationAppear::ComponentAnimationType::SceneObject)
            return appear.transform().position().x;
        return appear.getComponent<RectTransform>()->anchoredPosition.x;
    }
};

TEST_F(UiAnimationTest, eachShowingPlaysTheAnimationFromItsStart) {
    struct Case {
        const char* what;
        void (*setUp)(AnimationAppear&);
        float start, middle, end;
    };
    const std::vector<Case> cases{
        {"scale", [](AnimationAppear&) {}, 0.0f, 0.5f, 1.0f},
        {"scene object slide",
         [](AnimationAppear& a) {
             a.animationType = AnimationAppear::AnimationType::MoveTo;
             a.ComponentType = AnimationAppear::ComponentAnimationType::SceneObject;
             a.MoveFrom = {-4, 0, 0};
             a.MoveTo = {4, 0, 0};
         },
         -4.0f, 0.0f, 4.0f},
        {"UI slide",
         [](AnimationAppear& a) {
             a.animationType = AnimationAppear::AnimationType::MoveTo;
             a.MoveFrom = {-300, 10, 0};
             a.MoveTo = {100, 10, 0};
         },
         -300.0f, -100.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationAppear& appear = panel(c.setUp);
        // Each showing is cut off halfway. The second must begin at the start value again, not at
        // the middle where the first was left.
        for (int showing = 0; showing < 2; ++showing) {
            appear.object().setActive(true);
            tw.step();
            EXPECT_NEAR(progress(appear), c.start, 1e-3f);
            tw.stepSeconds(0.5f);
            // The tolerance is a twentieth of the whole way: 0.05 for the scale, 0.4 for the scene
            // object's 8 units and 20 for the UI slide's 400.
            EXPECT_NEAR(progress(appear), c.middle, 0.05f * std::abs(c.end - c.start));
            appear.object().setActive(false);
        }
        appear.object().setActive(true);
        // 1.1 s is past the one-second length, so this also checks that the value rests at its end
        // and does not overshoot.
        tw.stepSeconds(1.1f);
        EXPECT_NEAR(progress(appear), c.end, 1e-3f);
        world.destroy(appear.object());
        tw.step();
    }
}

TEST_F(UiAnimationTest, onlyAnAnimationThatIgnoresTheTimeScaleRunsWhileTimeStandsStill) {
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        AnimationAppear& appear = panel([](AnimationAppear&) {});
        appear.IgnoreTimeScale = ignore;
        world.time().timeScale = 0.0f;
        appear.object().setActive(true);
        tw.stepSeconds(1.1f);
        EXPECT_FLOAT_EQ(progress(appear), ignore ? 1.0f : 0.0f);
        // Both passes share one world, so time has to run again before the next panel is made.
        world.time().timeScale = 1.0f;
        world.destroy(appear.object());
        tw.step();
    }
}

TEST_F(UiAnimationTest, theDelayHoldsTheStartAndTheEasingShapesTheWay) {
    AnimationAppear& appear = panel([](AnimationAppear& a) {
        a.delay = 0.5f;
        a.easeType = Ease::InQuad;
    });
    appear.object().setActive(true);
    tw.stepSeconds(0.5f);
    EXPECT_NEAR(progress(appear), 0.0f, 0.02f);
    // Of this second, the first half went to the delay, so the animation is at half its time.
    // InQuad squares that: 0.5 * 0.5 = 0.25.
    tw.stepSeconds(0.5f);
    EXPECT_NEAR(progress(appear), 0.25f, 0.04f) << "half the time, a quarter of the way";
}

TEST_F(UiAnimationTest, theScrollRunsOnToItsLimitAndComesBackInFromTheOtherSide) {
    RectTransform& view = widget("News", canvas(), {0, 0}, {400, 60});
    RectTransform& content = widget("Content", view.object(), {0, 0}, {1200, 60}, {0, 1});
    content.pivot = {0, 1};
    auto& scroll = view.object().addComponent<ScrollView>();
    scroll.content = content;
    // Without this the position would be held within 0 to 1, and neither 1.49 nor -1.5 could be
    // reached.
    scroll.unrestricted = true;
    auto& mover = view.object().addComponent<HorizontalScroll>();
    mover.scrollRect = scroll;
    struct Case {
        float start, speed, after;
    };
    // The default limit of 1.5, reached or passed, wraps to -1.5.
    for (const Case c :
         {Case{1.0f, 0.49f, 1.49f}, Case{1.0f, 0.5f, -1.5f}, Case{1.2f, 0.5f, -1.5f}, Case{-1.5f, 0.5f, -1.0f}}) {
        SCOPED_TRACE(c.start + c.speed);
        scroll.setHorizontalNormalizedPosition(c.start);
        mover.speed = c.speed;
        // The speed is added once a frame, not scaled by time: 1.0 + 0.49 gives 1.49 after one
        // step. 1.2 + 0.5 = 1.7 passes the limit and lands on exactly -1.5; the 0.2 beyond it is
        // not carried over.
        tw.step();
        EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), c.after);
    }
    // The last case left the position at -1. The content is 1200 wide in a view of 400, so one
    // unit of position is 800, and a negative position moves the content to the right.
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 800.0f * 1.0f) << "the content stands off to the right";
}

} // namespace
} // namespace veradell::test

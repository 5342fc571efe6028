// Touch and key dispatch: menus first and the claim conditions, items activated where the
// finger lifts, layers in the order they switched touches on, nothing during a transition or
// a pause, and handlers that change the dispatch while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "support/ScratchFolder.h"
#include "test_scene_support.h"

namespace {

using engine::Menu;
using engine::MenuItemImage;
using engine::Node;
using engine::Vec2;
using scenetest::Journal;
using scenetest::RecordingLayer;

class DispatchTest : public scenetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 100 x 50 button picture.
        std::vector<unsigned char> pixels(100 * 50 * 4, 255);
        ASSERT_TRUE(engine::savePng(folder.file("button.png"), pixels.data(), 100, 50));
        engine::FileUtils::getInstance().setAssetsRoot(folder.path());
    }

    // A screen: a layer that handles touches, holding a node that holds a menu with one
    // button centred on the window (x 334..434, y 487..537).
    struct Screen {
        engine::Scene* scene;
        RecordingLayer* layer;
        Node* holder;
        Menu* menu;
        MenuItemImage* button;
    };
    Screen makeScreen(const std::string& name) {
        Screen s;
        s.layer = RecordingLayer::create(name, &journal);
        s.layer->setTouchEnabled(true);
        s.scene = scenetest::sceneWith(s.layer);
        s.holder = Node::create();
        s.layer->addChild(s.holder);
        s.button = MenuItemImage::create("button.png", "button.png",
                                         [this, name](Node*) { journal.add(name + " button"); });
        s.menu = Menu::createWithArray({s.button});
        s.holder->addChild(s.menu);
        return s;
    }
    Screen runScreen(const std::string& name) {
        Screen s = makeScreen(name);
        director().replaceScene(s.scene);
        frames(1);
        journal.events.clear();
        return s;
    }

    // Design points in, view coordinates to the director, as a host sends them.
    void down(float x, float y, int id = 0) { director().handleTouchesBegin(id, x, 1024 - y); }
    void move(float x, float y, int id = 0) { director().handleTouchesMove(id, x, 1024 - y); }
    void up(float x, float y, int id = 0) { director().handleTouchesEnd(id, x, 1024 - y); }
    void cancel(float x, float y, int id = 0) { director().handleTouchesCancel(id, x, 1024 - y); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }

    testsupport::ScratchFolder folder;
    Journal journal;
};

TEST_F(DispatchTest, AMenuClaimsATouchOnItsItemAndTheLayerNeverSeesIt) {
    Screen s = runScreen("Main");
    down(384, 512);
    EXPECT_TRUE(s.button->isSelected());
    move(390, 515);
    up(390, 515);
    EXPECT_FALSE(s.button->isSelected());
    EXPECT_EQ(journal.events, std::vector<std::string>{"Main button"});

    // Off the button the layer gets the whole touch.
    journal.events.clear();
    down(100, 100);
    move(100, 600);  // over the button now: still the layer's
    up(384, 512);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"Main began", "Main moved", "Main ended"}));
}

TEST_F(DispatchTest, AMenuClaimsNothingUnlessItAndItsItemCanTakeTouches) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        bool claimed;
    };
    const Case cases[] = {
        {"as made", [](Screen&) {}, true},
        {"menu hidden", [](Screen& s) { s.menu->setVisible(false); }, false},
        {"an ancestor hidden", [](Screen& s) { s.holder->setVisible(false); }, false},
        {"menu disabled", [](Screen& s) { s.menu->setEnabled(false); }, false},
        {"menu touch handling off", [](Screen& s) { s.menu->setTouchEnabled(false); }, false},
        {"item disabled", [](Screen& s) { s.button->setEnabled(false); }, false},
        {"item hidden", [](Screen& s) { s.button->setVisible(false); }, false},
        {"item moved away", [](Screen& s) { s.button->setPosition(Vec2(200, 0)); }, false},
        {"item moved away, menu moved after it",
         [](Screen& s) {
             s.button->setPosition(Vec2(200, 0));
             s.menu->setPosition(Vec2(184, 512));
         },
         true},
        {"scene squeezed away from the point",
         [](Screen& s) {
             s.scene->setAnchorPoint(Vec2(0.5f, 1.0f));
             s.scene->setScaleY(0.4f);  // the button now spans y 809..829
         },
         false},
    };
    for (const Case& c : cases) {
        Screen s = runScreen("Screen");
        c.change(s);
        tap(384, 512);
        const std::vector<std::string> expected =
            c.claimed ? std::vector<std::string>{"Screen button"}
                      : std::vector<std::string>{"Screen began", "Screen ended"};
        EXPECT_EQ(journal.events, expected) << c.what;
    }
}

TEST_F(DispatchTest, AnItemActivatesOnlyWhenTheTouchEndsOnIt) {
    struct Gesture {
        const char* what;
        std::vector<Vec2> moves;
        Vec2 lift;
        bool activated;
    };
    const Gesture gestures[] = {
        {"tap", {}, {384, 512}, true},
        {"slid off", {{384, 600}}, {384, 600}, false},
        {"slid off and back", {{384, 600}, {400, 520}}, {400, 520}, true},
        {"lifted off without a move", {}, {10, 10}, false},
        {"lifted on the edge", {}, {434, 537}, true},
    };
    for (const Gesture& g : gestures) {
        Screen s = runScreen("S");
        down(384, 512);
        for (Vec2 p : g.moves) {
            move(p.x, p.y);
            const bool onButton = p.y <= 537;
            EXPECT_EQ(s.button->isSelected(), onButton) << g.what;
        }
        up(g.lift.x, g.lift.y);
        EXPECT_EQ(journal.count("S button"), g.activated ? 1 : 0) << g.what;
        EXPECT_EQ(journal.count("S moved") + journal.count("S ended"), 0) << g.what;
    }
}

TEST_F(DispatchTest, TheEdgesOfAnItemCount) {
    const std::pair<Vec2, bool> points[] = {
        {{334, 487}, true},     {{434, 537}, true},     {{434, 487}, true},
        {{333.5f, 512}, false}, {{384, 537.5f}, false},
    };
    for (const auto& [p, claimed] : points) {
        runScreen("S");
        tap(p.x, p.y);
        EXPECT_EQ(journal.count("S button"), claimed ? 1 : 0) << p.x << "," << p.y;
    }
}

// Hidden by shrinking to nothing, as panels park their buttons: an item whose transform has
// no inverse covers no point, not the bottom-left corner of the screen.
TEST_F(DispatchTest, AnItemShrunkToNothingOnEitherAxisIsNeverHit) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> shrink;
    };
    const Case cases[] = {
        {"item scale 0", [](Screen& s) { s.button->setScale(0); }},
        {"item scale x 0", [](Screen& s) { s.button->setScaleX(0); }},
        {"item scale y 0", [](Screen& s) { s.button->setScaleY(0); }},
        {"menu scale 0", [](Screen& s) { s.menu->setScale(0); }},
        {"holder scale y 0", [](Screen& s) { s.holder->setScaleY(0); }},
        {"scene scale x 0", [](Screen& s) { s.scene->setScaleX(0); }},
    };
    for (const Case& c : cases) {
        for (const Vec2 p : {Vec2(384, 512), Vec2(50, 90), Vec2(0, 0), Vec2(10, 10)}) {
            Screen s = runScreen("S");
            // Parked at the corner, where an identity stand-in for the inverse would put it.
            s.button->setPosition(Vec2(-384, -512));
            c.shrink(s);
            tap(p.x, p.y);
            EXPECT_EQ(journal.events, (std::vector<std::string>{"S began", "S ended"}))
                << c.what << " at " << p.x << "," << p.y;
        }
    }

    // A shrunken item on top does not hide a working one under it.
    Screen s = runScreen("S");
    auto* parked =
        MenuItemImage::create("button.png", "", [this](Node*) { journal.add("parked"); });
    parked->setScale(0);
    s.menu->addChild(parked, 5);
    tap(384, 512);
    EXPECT_EQ(journal.events, std::vector<std::string>{"S button"});
    EXPECT_FALSE(parked->hitTest(Vec2(384, 512)));
    EXPECT_TRUE(s.button->hitTest(Vec2(384, 512)));
}

TEST_F(DispatchTest, TheTopmostMenuInDrawingOrderClaimsFirst) {
    Screen s = runScreen("S");
    auto* other = MenuItemImage::create("button.png", "", [this](Node*) { journal.add("other"); });
    Menu* later = Menu::createWithArray({other});
    s.layer->addChild(later);  // same z as the holder, arrived later: on top
    tap(384, 512);
    EXPECT_EQ(journal.events, std::vector<std::string>{"other"});

    journal.events.clear();
    s.holder->setLocalZOrder(1);
    tap(384, 512);
    EXPECT_EQ(journal.events, std::vector<std::string>{"S button"});

    journal.events.clear();
    later->setLocalZOrder(2);
    s.holder->setLocalZOrder(-1);  // drawn before the layer itself
    tap(384, 512);
    EXPECT_EQ(journal.events, std::vector<std::string>{"other"});
}

TEST_F(DispatchTest, LayersGetUnclaimedTouchesInTheOrderTheySwitchedOn) {
    Screen s = runScreen("A");
    RecordingLayer* b = RecordingLayer::create("B", &journal);
    RecordingLayer* c = RecordingLayer::create("C", &journal);
    s.layer->addChild(b);
    s.scene->addChild(c, -3);  // drawing order plays no part
    c->setTouchEnabled(true);
    b->setTouchEnabled(true);
    journal.events.clear();
    down(10, 10);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"A began", "C began", "B began"}));

    journal.events.clear();
    s.layer->setTouchEnabled(false);
    s.layer->setTouchEnabled(true);  // off and on again: now the last
    move(20, 20);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"C moved", "B moved", "A moved"}));

    // Inside a handler: C switches itself off, turns D on and removes B.
    RecordingLayer* d = RecordingLayer::create("D", &journal);
    s.scene->addChild(d);
    journal.events.clear();
    c->onTouch = [&](const std::string&) {
        c->setTouchEnabled(false);
        d->setTouchEnabled(true);
        b->removeFromParent();
    };
    up(20, 20);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"C ended", "exit B", "A ended"}));
    journal.events.clear();
    tap(30, 30);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"A began", "D began", "A ended", "D ended"}));
}

TEST_F(DispatchTest, NothingIsDispatchedDuringATransitionOrWhilePaused) {
    Screen first = runScreen("First");
    first.layer->setKeypadEnabled(true);
    Screen second = makeScreen("Second");
    second.layer->setKeypadEnabled(true);
    director().replaceScene(engine::TransitionRoundFade::create(0.5f, second.scene));
    frames(1);
    journal.events.clear();
    ASSERT_TRUE(director().isInTransition());
    tap(384, 512);
    tap(10, 10);
    director().handleBackKey();
    down(10, 10);  // begun during the transition: none of it is ever dispatched
    frames(30);
    EXPECT_FALSE(director().isInTransition());
    move(12, 12);
    up(12, 12);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"exit First"}));

    journal.events.clear();
    director().pause();
    tap(10, 10);
    director().handleBackKey();
    director().resume();
    EXPECT_TRUE(journal.events.empty());
    tap(10, 10);
    director().handleBackKey();
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"Second began", "Second ended", "Second back"}));
}

TEST_F(DispatchTest, TheBackKeyGoesToEveryRunningLayerThatHandlesIt) {
    Screen s = runScreen("Main");
    RecordingLayer* panel = RecordingLayer::create("Panel", &journal);
    s.layer->addChild(panel);
    RecordingLayer* quiet = RecordingLayer::create("Quiet", &journal);
    s.layer->addChild(quiet);
    Screen elsewhere = makeScreen("Elsewhere");  // not running
    elsewhere.layer->setKeypadEnabled(true);
    panel->setKeypadEnabled(true);
    s.layer->setKeypadEnabled(true);
    // A handler that replaces the scene does not stop the others this time round.
    panel->onBack = [&] { director().replaceScene(elsewhere.scene); };
    journal.events.clear();
    director().handleBackKey();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"Panel back", "Main back"}));
}

TEST_F(DispatchTest, TouchesCarryTheirPreviousLocationPerFinger) {
    Screen s = runScreen("S");
    down(100, 100, 0);
    down(500, 700, 1);
    move(110, 120, 0);
    EXPECT_EQ(s.layer->lastPrevious, Vec2(100, 100));
    EXPECT_EQ(s.layer->lastLocation, Vec2(110, 120));
    move(510, 690, 1);
    EXPECT_EQ(s.layer->lastPrevious, Vec2(500, 700));
    move(130, 140, 0);
    EXPECT_EQ(s.layer->lastPrevious, Vec2(110, 120));

    // A frame larger than the design area: view pixels are scaled back to design points.
    director().getOpenGLView()->setFrameSize(1536, 2048);
    director().handleTouchesMove(0, 768, 1024);
    EXPECT_EQ(s.layer->lastLocation, Vec2(384, 512));
}

TEST_F(DispatchTest, ACancelledTouchIsNeverAnEndAndActivatesNothing) {
    Screen s = runScreen("S");
    // On the layer: cancelled, where the platform says.
    down(100, 100);
    move(120, 130);
    cancel(125, 135);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"S began", "S moved", "S cancelled"}));
    EXPECT_EQ(s.layer->lastLocation, Vec2(125, 135));

    // On a button: deselected without its callback; the menu takes the next touch as usual.
    journal.events.clear();
    down(384, 512);
    EXPECT_TRUE(s.button->isSelected());
    cancel(384, 512);
    EXPECT_FALSE(s.button->isSelected());
    EXPECT_TRUE(journal.events.empty());
    tap(384, 512);
    EXPECT_EQ(journal.events, std::vector<std::string>{"S button"});

    // A cancel for a finger that is not down, or a second one, reaches nobody.
    journal.events.clear();
    cancel(100, 100);
    down(100, 100);
    cancel(100, 100);
    cancel(100, 100);
    up(100, 100);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"S began", "S cancelled"}));
}

TEST_F(DispatchTest, TwoFingersAreTwoTouchesThatEndApart) {
    Screen s = runScreen("S");
    // The second finger takes the button while the first one is on the layer.
    down(100, 100, 0);
    down(384, 512, 1);
    EXPECT_TRUE(s.button->isSelected());
    move(110, 110, 0);
    up(384, 512, 1);
    EXPECT_EQ(s.layer->lastLocation, Vec2(110, 110));
    // The first finger is still down: a cancel ends it for the layer.
    cancel(110, 110, 0);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"S began", "S moved", "S button", "S cancelled"}));
    // And the other way round: the first finger on the button, the second on the layer.
    journal.events.clear();
    down(384, 512, 0);
    down(600, 200, 1);
    up(600, 200, 1);
    cancel(384, 512, 0);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"S began", "S ended"}));
    EXPECT_FALSE(s.button->isSelected());
}

// A layer built and switched on inside a handler (a screen made in a button's callback) takes
// part from the next touch event on, never in the one under way; a finger that went down
// before it existed still reaches it when it later moves or lifts.
TEST_F(DispatchTest, ALayerSwitchedOnDuringADispatchHearsOnlyLaterEvents) {
    struct BuildCase {
        const char* when;  // the phase of the handler that builds the new layer
        bool byButton;     // built in the button's callback instead of the layer's handler
        std::vector<std::string> sameFingerAfter;  // what New hears of the finger that built it
    };
    const BuildCase cases[] = {
        {"ended", false, {}},
        {"ended", true, {}},
        {"began", false, {"New moved", "New ended"}},
        {"moved", false, {"New ended"}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(std::string(c.when) + (c.byButton ? " by the button" : ""));
        Screen s = runScreen("S");
        RecordingLayer* built = nullptr;
        auto build = [&] {
            if (built)
                return;
            built = RecordingLayer::create("New", &journal);
            s.scene->addChild(built);
            built->setTouchEnabled(true);
        };
        if (c.byButton) {
            s.button->setCallback([&](Node*) { build(); });
        } else {
            s.layer->onTouch = [&](const std::string& phase) {
                if (phase == c.when)
                    build();
            };
        }
        const float x = c.byButton ? 384 : 10, y = c.byButton ? 512 : 10;
        down(x, y);
        move(x + 1, y);
        up(x + 1, y);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(
            journal.count("New began") + journal.count("New moved") + journal.count("New ended"),
            static_cast<int>(c.sameFingerAfter.size()));
        for (const std::string& event : c.sameFingerAfter)
            EXPECT_EQ(journal.count(event), 1) << event;
        journal.events.clear();
        s.layer->onTouch = nullptr;
        tap(20, 20);
        EXPECT_EQ(journal.count("New began"), 1);
        EXPECT_EQ(journal.count("New ended"), 1);
    }
}

TEST_F(DispatchTest, AButtonMayReplaceTheSceneAndRemoveItsMenu) {
    Screen s = runScreen("S");
    Screen next = makeScreen("Next");
    s.button->setCallback([&](Node*) {
        director().replaceScene(next.scene);
        s.menu->removeFromParent();
        journal.add("replaced");
    });
    tap(384, 512);
    frames(1);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"replaced", "exit S", "enter Next"}));
    EXPECT_EQ(director().getRunningScene(), next.scene);
    tap(384, 512);
    EXPECT_EQ(journal.count("Next button"), 1);
}

}  // namespace

// The scene graph: drawing order, the tag index, visibility, removal with and without
// clean-up, sprites and menus as nodes, and the runner's dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "support/ScratchFolder.h"
#include "test_scene_support.h"

namespace {

using engine::Node;
using engine::Vec2;
using scenetest::Journal;
using scenetest::RecordingNode;

// Fixture that turns a pass over a node tree into a list of strings. Recording nodes must be made
// with &journal to show up in it.
class SceneGraphTest : public scenetest::EngineTest {
protected:
    // Empties the journal first, so the result holds this pass alone. The final true says that
    // what lies above the root has moved, so transforms are worked out afresh from the identity.
    std::vector<std::string> drawOrder(Node* root) {
        journal.events.clear();
        root->visit(director().getRenderer(), engine::AffineTransform::identity(), true);
        return journal.events;
    }
    // Reads the child list with no visit before it. The tests using it therefore need reorderChild
    // and setLocalZOrder to show in getChildren() without a draw in between.
    std::vector<std::string> childNames(const Node* parent) {
        std::vector<std::string> names;
        for (const Node* child : parent->getChildren()) names.push_back(child->getName());
        return names;
    }
    Journal journal;
};

TEST_F(SceneGraphTest, ChildrenDrawByZThenArrivalAndNegativeZBeforeTheParent) {
    RecordingNode* parent = RecordingNode::create("parent", &journal);
    // Sorting by z and then by arrival gives b, e (-1), a, d (0) and c (2). The parent draws
    // itself between the negative group and the rest, so z 0 counts as in front of it.
    const std::pair<const char*, int> children[] = {
        {"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}};
    for (const auto& [name, z] : children)
        parent->addChild(RecordingNode::create(name, &journal), z);
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"draw b", "draw e", "draw parent",
                                                           "draw a", "draw d", "draw c"}));
}

TEST_F(SceneGraphTest, AChangedZMakesTheChildTheLatestArrival) {
    Node* parent = Node::create();
    Node* nodes[3];
    for (int i = 0; i < 3; ++i) {
        nodes[i] = Node::create();
        nodes[i]->setName(std::string(1, static_cast<char>('a' + i)));
        parent->addChild(nodes[i]);
    }
    parent->reorderChild(nodes[0], 0);  // same z, still the newest
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "c", "a"}));
    nodes[2]->setLocalZOrder(-5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"c", "b", "a"}));
    // setLocalZOrder with the z a node already has leaves the order as it is, unlike reorderChild
    // above, which moved a to the end under the same z. Were b renewed here, the list would read
    // c, a, b.
    nodes[1]->setLocalZOrder(0);  // unchanged z: no new arrival
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"c", "b", "a"}));
    nodes[2]->setLocalZOrder(0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(SceneGraphTest, TagLookUpFindsTheFirstChildInDrawingOrderThroughChanges) {
    Node* parent = Node::create();
    auto add = [&](const char* name, int z, int tag) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z, tag);
        return n;
    };
    Node* a = add("a", 0, 7);
    Node* b = add("b", 0, 7);
    Node* c = add("c", -1, 7);
    Node* d = add("d", 0, 5);
    auto nameOf = [&](int tag) {
        Node* n = parent->getChildByTag(tag);
        return n ? n->getName() : std::string("none");
    };
    EXPECT_EQ(nameOf(7), "c");  // the lowest z comes first
    parent->reorderChild(c, 3);
    EXPECT_EQ(nameOf(7), "a");
    parent->reorderChild(a, 0);  // a is now the latest arrival of z 0
    EXPECT_EQ(nameOf(7), "b");
    // Retagging a child in place has to move it from one tag's entry to the other's. The order is
    // b, d, a, c, so with b gone from tag 7 its next holder is a.
    b->setTag(9);
    EXPECT_EQ(nameOf(7), "a");
    EXPECT_EQ(nameOf(9), "b");
    parent->removeChild(a);
    EXPECT_EQ(nameOf(7), "c");
    // d at z 0 comes before c at z 3, so it takes over tag 7, and no child is left for tag 5.
    d->setTag(7);
    EXPECT_EQ(nameOf(7), "d");
    EXPECT_EQ(nameOf(5), "none");
    parent->removeAllChildren();
    EXPECT_EQ(nameOf(7), "none");
    EXPECT_EQ(nameOf(9), "none");
    EXPECT_EQ(parent->getChildByTag(-1), nullptr);  // -1 is "no tag"
}

TEST_F(SceneGraphTest, EveryTagOfALargeBatchIsFound) {
    engine::Texture2D* picture = scenetest::solidTexture(4, 4);
    picture->retain();
    Node* batch = Node::create();
    constexpr int kCount = 5000;
    // Spreading z over 0, 1 and 2 keeps tag and place in the child list apart: tags 0, 3, 6 and so
    // on fill the first 1667 places, so tag 1 stands at index 1667. Taking the tag for an index
    // would fail.
    for (int i = 0; i < kCount; ++i)
        batch->addChild(engine::Sprite::createWithTexture(picture), i % 3, i);
    for (int i = 0; i < kCount; ++i) {
        Node* found = batch->getChildByTag(i);
        ASSERT_NE(found, nullptr) << i;
        ASSERT_EQ(found->getTag(), i);
    }
    batch->removeChildByTag(1234);
    EXPECT_EQ(batch->getChildByTag(1234), nullptr);
    EXPECT_EQ(batch->getChildrenCount(), static_cast<size_t>(kCount - 1));
    picture->release();
}

TEST_F(SceneGraphTest, InvisibleNodesDrawNothingAndCatchUpWithMovesWhenShownAgain) {
    RecordingNode* root = RecordingNode::create("root", &journal);
    RecordingNode* child = RecordingNode::create("child", &journal);
    RecordingNode* grandchild = RecordingNode::create("grandchild", &journal);
    root->addChild(child);
    child->addChild(grandchild);
    child->setVisible(false);
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"draw root"}));

    // Moved while its child is hidden; clean visits after that pass no "changed" flag down.
    root->setPosition(Vec2(50, 60));
    // This visit takes in the root's move while the hidden child is passed over. The root has
    // nothing new to report afterwards, so it must be remembered elsewhere that the hidden branch
    // is out of date.
    drawOrder(root);
    root->visit(director().getRenderer(), engine::AffineTransform::identity(), false);
    child->setVisible(true);
    // The flag is false and nothing has moved since, yet the grandchild must be drawn at the
    // root's new place. Child and grandchild sit at their parents' origins, so the world
    // translation equals the root's position, (50, 60).
    root->visit(director().getRenderer(), engine::AffineTransform::identity(), false);
    EXPECT_FLOAT_EQ(grandchild->lastWorld.tx, 50);
    EXPECT_FLOAT_EQ(grandchild->lastWorld.ty, 60);
}

TEST_F(SceneGraphTest, RemovingWithCleanupStopsActionsAndTimersWithoutKeepsThem) {
    engine::Scene* scene = run(scenetest::sceneWith(engine::Layer::create()));
    for (bool cleanup : {false, true}) {
        Node* child = Node::create();
        // removeFromParent drops the parent's hold, so the test keeps its own to be able to look
        // at the child afterwards; release() ends it at the bottom of the loop.
        child->retain();
        scene->addChild(child);
        // 100 points in 10 s is about a sixth of a point per frame, so the action is far from
        // finished in the few frames run here, and progress shows as a larger x.
        child->runAction(engine::MoveBy::create(10, Vec2(100, 0)));
        child->schedule(
            "tick", [](float) {}, 0.5f);
        frames(2);
        child->removeFromParent(cleanup);
        EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0 : 1) << cleanup;
        EXPECT_EQ(child->isScheduled("tick"), !cleanup) << cleanup;
        // Kept ones wait while the node is out of the scene and go on when it returns.
        const float x = child->getPositionX();
        frames(5);
        EXPECT_EQ(child->getPositionX(), x);
        scene->addChild(child);
        frames(1);
        // After one frame back in the scene x has grown in the round that kept the action and
        // stayed put in the round that removed it.
        EXPECT_EQ(child->getPositionX() > x, !cleanup) << cleanup;
        child->removeFromParent();
        child->release();
    }
}

TEST_F(SceneGraphTest, ABatchTakesMoreSpritesThanItsCapacityAndFindsEveryTag) {
    testsupport::ScratchFolder folder;
    const unsigned char pixel[4] = {255, 255, 255, 255};
    ASSERT_TRUE(engine::savePng(folder.file("sheet.png"), pixel, 1, 1));
    // The second argument, 2, is the capacity asked for; 3000 sprites go far beyond it, so the
    // batch has to grow without losing children or tag entries.
    engine::SpriteBatch* batch = engine::SpriteBatch::create(folder.file("sheet.png"), 2);
    constexpr int kCount = 3000;
    // The sprites use the batch's own texture, as the batch turns others away. Tags run from 100
    // to 3099, so 99 below lies just outside them.
    for (int i = 0; i < kCount; ++i)
        batch->addChild(engine::Sprite::createWithTexture(batch->getTexture()), 0, 100 + i);
    EXPECT_EQ(batch->getChildrenCount(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(batch->getChildByTag(100 + i)->getTag(), 100 + i);
    EXPECT_EQ(batch->getChildByTag(99), nullptr);
}

TEST_F(SceneGraphTest, ASpriteIsNamedAfterThePictureItShowsNow) {
    testsupport::ScratchFolder folder;
    engine::FileUtils::getInstance().setAssetsRoot(folder.path());
    const unsigned char pixel[4] = {255, 255, 255, 255};
    ASSERT_TRUE(engine::savePng(folder.file("one.png"), pixel, 1, 1));
    ASSERT_TRUE(engine::savePng(folder.file("two.png"), pixel, 1, 1));
    engine::Sprite* original = engine::Sprite::create("one.png");
    // A copy made from the original's texture carries the picture's name.
    engine::Sprite* copy = engine::Sprite::createWithTexture(original->getTexture());
    EXPECT_EQ(copy->getName(), "one.png");
    EXPECT_EQ(engine::Sprite::createWithTexture(original->getTexture(), engine::Rect(0, 0, 1, 1))
                  ->getName(),
              "one.png");
    // After a change of picture, by name or by texture, the name follows.
    copy->setTexture("two.png");
    EXPECT_EQ(copy->getName(), "two.png");
    copy->setTexture(original->getTexture());
    EXPECT_EQ(copy->getName(), "one.png");
    EXPECT_NE(copy->dumpJson().find("\"name\":\"one.png\""), std::string::npos);
    // Pictures made in memory have no name.
    copy->setTexture(scenetest::solidTexture(2, 2));
    EXPECT_EQ(copy->getName(), "");
}

TEST_F(SceneGraphTest, ASpriteTakesTheNewPictureSizeAndKeepsEverythingElse) {
    // The properties set below get values away from their usual defaults, so one that setTexture
    // resets would show.
    engine::Sprite* sprite = engine::Sprite::createWithTexture(scenetest::solidTexture(10, 20));
    sprite->setPosition(Vec2(5, 6));
    sprite->setScale(2, 3);
    sprite->setRotation(45);
    sprite->setOpacity(128);
    sprite->setColor(engine::Color3B{1, 2, 3});
    sprite->setAnchorPoint(Vec2(0, 1));
    sprite->setTexture(scenetest::solidTexture(30, 40));
    // The content size is the unscaled size of the picture: 30 x 40, though the scale of 2 and 3
    // makes the sprite 60 x 120 before it is turned.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 40));
    EXPECT_EQ(sprite->getPosition(), Vec2(5, 6));
    EXPECT_EQ(sprite->getScaleX(), 2);
    EXPECT_EQ(sprite->getScaleY(), 3);
    EXPECT_EQ(sprite->getRotation(), 45);
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{1, 2, 3}));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 1));
}

TEST_F(SceneGraphTest, AMissingPictureGivesAnEmptySpriteAndOneLogLine) {
    engine::Sprite* first = engine::Sprite::create("no-such-picture.png");
    engine::Sprite* second = engine::Sprite::create("no-such-picture.png");
    for (engine::Sprite* sprite : {first, second}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
        EXPECT_EQ(sprite->getName(), "no-such-picture.png");
    }
    int mentions = 0;
    for (const auto& line : trace.on("log"))
        mentions += line.find("no-such-picture.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(SceneGraphTest, ABatchTakesOnlySpritesOfItsPicture) {
    engine::SpriteBatch* batch = engine::SpriteBatch::create("no-such-sheet.png");
    engine::Sprite* ofAnother = engine::Sprite::createWithTexture(scenetest::solidTexture(2, 2));
    batch->addChild(ofAnother);
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(ofAnother->getParent(), nullptr);
    // A sprite of the same (missing) picture is one of its own.
    batch->addChild(engine::Sprite::create("no-such-sheet.png"));
    EXPECT_EQ(batch->getChildrenCount(), 1u);
}

TEST_F(SceneGraphTest, AMenuPassesOpacityAndColourToEveryItemAndRemembersThem) {
    auto* a = engine::MenuItemImage::create("missing-a.png", "missing-b.png", nullptr);
    auto* b = engine::MenuItemImage::create("missing-c.png", "", nullptr);
    engine::Menu* menu = engine::Menu::createWithArray({a, b});
    EXPECT_EQ(menu->getOpacity(), 255);
    menu->setOpacity(40);
    menu->setColor(engine::Color3B{9, 8, 7});
    EXPECT_EQ(menu->getOpacity(), 40);
    EXPECT_EQ(menu->getColor(), (engine::Color3B{9, 8, 7}));
    for (auto* item : {a, b}) {
        EXPECT_EQ(item->getOpacity(), 40);
        EXPECT_EQ(item->getColor(), (engine::Color3B{9, 8, 7}));
        EXPECT_EQ(item->getNormalImage()->getOpacity(), 40);
    }
    // The picture for the pressed state takes the colour as well although it is not showing, or
    // the item would change tint when pressed.
    EXPECT_EQ(a->getSelectedImage()->getColor(), (engine::Color3B{9, 8, 7}));
}

TEST_F(SceneGraphTest, TheDumpDescribesEveryNodeWithItsBoxInSceneCoordinates) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName("MainScreen");
    scene->addChild(layer);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(scenetest::solidTexture(40, 20));
    // Quotes and a backslash make the dump escape the name; unescaped, the JSON would not parse or
    // the name would come back changed.
    sprite->setName("odd \"name\"\\here");
    sprite->setPosition(Vec2(100, 200));
    sprite->setVisible(false);
    sprite->setColor(engine::Color3B{10, 20, 30});
    // Added first but with z 3, so the menu at z 1 comes before it: children[0] of the layer is
    // the menu and children[1] the sprite.
    layer->addChild(sprite, 3, 42);
    auto* item = engine::MenuItemImage::create("missing-item.png", "", nullptr);
    item->setEnabled(false);
    engine::Menu* menu = engine::Menu::createWithArray({item});
    layer->addChild(menu, 1);
    // The squeeze of a scene shows in every box below it.
    scene->setAnchorPoint(Vec2(0.5f, 0.0f));
    // With the anchor on the bottom edge the squeeze keeps y 0 in place and halves the heights
    // above it, so the scene's 1024 points become 512 in its box.
    scene->setScaleY(0.5f);

    const nlohmann::json dump = nlohmann::json::parse(scene->dumpJson());
    EXPECT_EQ(dump["type"], "Scene");
    EXPECT_EQ(dump["box"], nlohmann::json({0, 0, 768, 512}));
    const auto& layerDump = dump["children"][0];
    EXPECT_EQ(layerDump["type"], "Layer");
    EXPECT_EQ(layerDump["name"], "MainScreen");
    ASSERT_EQ(layerDump["children"].size(), 2u);
    const auto& menuDump = layerDump["children"][0];
    EXPECT_EQ(menuDump["type"], "Menu");
    EXPECT_EQ(menuDump["enabled"], true);
    EXPECT_EQ(menuDump["children"][0]["type"], "MenuItem");
    EXPECT_EQ(menuDump["children"][0]["name"], "missing-item.png");
    EXPECT_EQ(menuDump["children"][0]["enabled"], false);
    EXPECT_EQ(menuDump["children"][0]["selected"], false);
    EXPECT_TRUE(menuDump["children"][0]["children"].empty());  // its pictures are not children
    const auto& spriteDump = layerDump["children"][1];
    EXPECT_EQ(spriteDump["type"], "Sprite");
    EXPECT_EQ(spriteDump["name"], "odd \"name\"\\here");
    EXPECT_EQ(spriteDump["tag"], 42);
    EXPECT_EQ(spriteDump["z"], 3);
    EXPECT_EQ(spriteDump["x"], 100);
    EXPECT_EQ(spriteDump["y"], 200);
    EXPECT_EQ(spriteDump["sx"], 1);
    EXPECT_EQ(spriteDump["rot"], 0);
    EXPECT_EQ(spriteDump["ax"], 0.5);
    EXPECT_EQ(spriteDump["w"], 40);
    EXPECT_EQ(spriteDump["h"], 20);
    EXPECT_EQ(spriteDump["visible"], false);
    EXPECT_EQ(spriteDump["opacity"], 255);
    EXPECT_EQ(spriteDump["color"], nlohmann::json({10, 20, 30}));
    EXPECT_EQ(spriteDump["actions"], 0);
    // Left, bottom, right, top. Centred on (100, 200), 40 x 20 spans 80 to 120 and 190 to 210; the
    // scene's half scale turns the y values into 95 and 105.
    EXPECT_EQ(spriteDump["box"], nlohmann::json({80, 95, 120, 105}));
    EXPECT_EQ(spriteDump["blend"], nlohmann::json({GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
}

}  // namespace

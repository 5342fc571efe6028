/*
 * Builds the card chooser and drives it by touch. Which_Character ties the steps together: init
 * places the cards for it, an arrow moves it by one, a choice stores the card's number in it, and
 * Open_Level turns it into the next scene. The carousel functions only compute spots, depths and
 * arrow opacities; the code here applies them to the sprites. Two shared values gate input:
 * isTouchReady blocks every tap until ShowMoreScreenActive runs and again once a card is chosen,
 * while movingCount holds back just the arrows during a turn.
 */
#include "frame/LevelScreen.h"

#include <cstdlib>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "frame/Carousel.h"
#include "frame/MainScreen.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/LayerFactory.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "shared/TouchPoint.h"
#include "shared/demoClass.h"

namespace {

constexpr const char* kMusic = "LEVEL SCREEN.mp3";
constexpr float kActivateDelay = 1.5f;
constexpr float kPulseInterval = 3.0f;
constexpr float kTurnTime = 0.3f;
constexpr float kOpenDelay = 0.2f;
constexpr float kOpenFade = 0.2f;
constexpr float kBackFade = 0.5f;
// Only zero or non-zero matters to the tests on movingCount; the size of this value has no effect.
constexpr int kMoving = 100;
// Lies between kArrowDimmed (150) and kArrowLit (255), so a dimmed arrow fails the test and a lit
// one passes. Keep it between them if either changes.
constexpr unsigned char kArrowActive = 200;  // an arrow answers only above this opacity

// The carousel's four spots, in design points.
const engine::Vec2 kSpots[4] = {{384, 550}, {150, 550}, {618, 550}, {384, 550}};

// Sets the scale outright rather than multiplying the current one, so calling it again on the same
// card does not make it grow.
void setFrontScale(engine::Sprite* card) {
    card->setScale(myscaleX * 1.05f, myscaleY * 0.9f);
}

}  // namespace

engine::Scene* LevelScreen::scene() {
    return sceneWithLayer<LevelScreen>();
}

LevelScreen* LevelScreen::create() {
    return engine::createNode<LevelScreen>();
}

bool LevelScreen::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("LevelScreen");
    GoogleAnalytics::sendScreen(AnalyticsScreen::LevelScreen);

    // 1. the promotion popup away; the more button comes back shortly
    demoClass::ORLPromotion_ShowHomeScreenPopup(false);
    scheduleOnce(
        "ShowMoreScreenActive", [this](float) { ShowMoreScreenActive(); }, kActivateDelay);

    // 2. The level track keeps playing in the activities, which start none of their own.
    if (Sound_Music == 1) {
        // With music switched off this block is skipped whole, and the audio engine stays as the
        // previous screen left it.
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic(kMusic, true);
        audio.setBackgroundMusicVolume(1.0f);
    }

    // 3. no touch yet, the carousel at rest
    isTouchReady = 0;
    movingCount = 0;
    winSize = engine::Director::getInstance().getWinSize();
    // Window size relative to a 768 by 1024 design: a window of 1536 by 2048 gives 2 and 2.
    // turnCarousel averages the two for the uniform rear scale.
    winFactorX = winSize.width / 768;
    winFactorY = winSize.height * (1.0f / 1024);

    // 4. the background
    background = engine::Sprite::create("LevelScreen_Bg.png");
    background->setPosition(winSize.width / 2, winSize.height / 2);
    background->setScale(POSX(), POSY());
    addChild(background);

    // 5. one card an activity, created from the back spot to the front as for the first
    // activity in front; arrangeCarousel places them for the visit
    cards.assign(kActivityCount, nullptr);
    // Card 1 is passed whatever Which_Character holds, so the order in which the sprites are added
    // is the same on each visit.
    const carousel::Opening first = carousel::opening(kActivityCount, 1);
    for (carousel::Spot spot :
         {carousel::kBack, carousel::kLeft, carousel::kRight, carousel::kFront}) {
        // The inner loop goes through all the cards for each spot because the back spot holds
        // several when there are more than four.
        for (int number = 1; number <= kActivityCount; ++number) {
            if (first.spotOf[number - 1] != spot)
                continue;
            // A reference to the slot in cards, so the assignment below fills the vector itself.
            engine::Sprite*& sprite = card(number);
            // The result is used without a check: the table must have an entry for each number
            // from 1 to kActivityCount.
            sprite = engine::Sprite::create(findActivity(number)->cardPicture);
            sprite->setPosition(designPoint(kSpots[spot].x, kSpots[spot].y));
            sprite->setScale(myscaleX, myscaleY);
            addChild(sprite);
        }
    }

    // 6. the back button and the two arrows
    backButton = engine::Sprite::create("Level_back.png");
    backButton->setPosition(designPoint(65, 965));
    previousButton = engine::Sprite::create("Level_Previous.png");
    previousButton->setPosition(designPoint(80, 160));
    nextButton = engine::Sprite::create("Level_Next.png");
    nextButton->setPosition(designPoint(688, 160));
    for (engine::Sprite* button : {backButton, previousButton, nextButton}) {
        button->setScale(myscaleX, myscaleY);
        addChild(button);
    }

    // 7. the cards where the carousel opens for Which_Character
    arrangeCarousel();

    // 8. the buttons pulse
    schedule(
        "ButtonEffects", [this](float) { ButtonEffects(); }, kPulseInterval);
    return true;
}

// Needs the cards and both arrows to exist, so init calls it after creating them. An unknown
// Which_Character is replaced by 1 first, because carousel::opening accepts only 1 to count.
void LevelScreen::arrangeCarousel() {
    if (!findActivity(Which_Character)) {
        engine::log("LevelScreen: no activity %d, opening on the hair salon", Which_Character);
        Which_Character = 1;
    }
    const carousel::Opening layout = carousel::opening(kActivityCount, Which_Character);
    for (int number = 1; number <= kActivityCount; ++number) {
        engine::Sprite* sprite = card(number);
        const carousel::Spot spot = layout.spotOf[number - 1];
        // kSpots is indexed by the Spot value, so its order must match the enum. Front and back
        // share (384, 550); depth and scale alone set those cards apart.
        sprite->setPosition(designPoint(kSpots[spot].x, kSpots[spot].y));
        if (spot == carousel::kFront) {
            setFrontScale(sprite);
        } else {
            sprite->setScale(myscaleX * 0.7f, myscaleY * 0.7f);
        }
    }
    for (int number = 1; number <= kActivityCount; ++number) {
        reorderChild(card(number), layout.z[number - 1]);
    }
    // The two always add up to kActivityCount + 1: with four cards and card 3 in front, temp1 is 2
    // and temp2 is 3.
    temp1 = kActivityCount + 1 - Which_Character;
    temp2 = Which_Character;
    previousButton->setOpacity(layout.previousOpacity);
    nextButton->setOpacity(layout.nextOpacity);
}

// Runs once, kActivateDelay seconds after init, and lifts both blocks on touch: the layer's own
// switch and isTouchReady.
void LevelScreen::ShowMoreScreenActive() {
    demoClass::ShowFullScreenAd();
    setKeypadEnabled(true);
    isTouchReady = 1;
    demoClass::ORLPromotion_ShowMoreButton();
    setTouchEnabled(true);
}

void LevelScreen::ButtonEffects() {
    const int r = std::rand() % 3;
    // The longest pulse takes 0.4 + 0.3 + 0.3 = 1.0 second, well inside the 3 seconds between
    // calls, so one pulse ends before the next begins.
    const float wait = r == 1 ? 0.4f : (r == 2 ? 0.3f : 0.2f);
    backButton->runAction(engine::Sequence::create({
        engine::DelayTime::create(wait),
        engine::ScaleTo::create(0.3f, 1.1f * myscaleX, 1.1f * myscaleY),
        engine::ScaleTo::create(0.3f, myscaleX, myscaleY),
    }));
}

void LevelScreen::stopMove() {
    movingCount = 0;
}

// Also drops the pending stopMove in card 1's sequence. Stopping a turn midway must therefore be
// followed by a new move or a reset of movingCount, or the arrows stay blocked.
void LevelScreen::stopAction() {
    for (engine::Sprite* sprite : cards) {
        sprite->stopAllActions();
    }
}

void LevelScreen::turnCarousel(int step) {
    carousel::Turn turn;
    // A refused step, such as 4 to 5 of four cards, returns before any sound, move or change of
    // state.
    if (!carousel::turn(kActivityCount, Which_Character, Which_Character + step, turn)) {
        return;
    }
    engine::AudioEngine::getInstance().playEffect(kClickSound, false);
    movingCount = kMoving;
    stopAction();

    // Every card takes the spot its neighbour holds now: forward, the card numbered one lower
    // (the first card goes to the last one's); back, the one numbered one higher.
    std::vector<engine::Vec2> spotOf(kActivityCount);
    // Callers turn only when movingCount is 0, so these are resting spots and not points along a
    // move.
    for (int number = 1; number <= kActivityCount; ++number) {
        spotOf[number - 1] = card(number)->getPosition();
    }
    // Changed after the turn is granted and before the scales and temp values below, which need
    // the new front card.
    Which_Character += step;
    for (int number = 1; number <= kActivityCount; ++number) {
        // With four cards and a step of +1, card 1 takes card 4's place, 2 takes 1's, 3 takes 2's
        // and 4 takes 3's.
        const int neighbour = step > 0 ? (number == 1 ? kActivityCount : number - 1)
                                       : (number == kActivityCount ? 1 : number + 1);
        engine::FiniteTimeAction* move = engine::MoveTo::create(kTurnTime, spotOf[neighbour - 1]);
        if (number == 1) {
            // All four moves end together; one of them tells the carousel it rests again.
            card(number)->runAction(engine::Sequence::create({
                move,
                engine::CallFunc::create([this] { stopMove(); }),
            }));
        } else {
            card(number)->runAction(move);
        }
    }

    // The mean of both window factors, so the picture keeps its proportions: factors 1.5 and 1.0
    // give 0.7 * 2.5 / 2 = 0.875.
    const float rearUniform = 0.7f * (winFactorX + winFactorY) / 2;
    for (int number = 1; number <= kActivityCount; ++number) {
        engine::Sprite* sprite = card(number);
        // Depth and scale change at once while the move takes 0.3 seconds, so a tap during the
        // turn already opens the incoming card.
        reorderChild(sprite, turn.z[number - 1]);
        if (number == Which_Character) {
            setFrontScale(sprite);
        } else if (turn.uniformRearScale) {
            sprite->setScale(rearUniform);
        } else {
            sprite->setScale(0.7f * myscaleX, 0.7f * myscaleY);
        }
    }
    temp1 = kActivityCount + 1 - Which_Character;
    temp2 = Which_Character;
    // The test must come before the cast: kUnchanged is -1, which as an unsigned char would become
    // 255, a fully lit arrow.
    if (turn.previousOpacity != carousel::kUnchanged) {
        previousButton->setOpacity(static_cast<unsigned char>(turn.previousOpacity));
    }
    if (turn.nextOpacity != carousel::kUnchanged) {
        nextButton->setOpacity(static_cast<unsigned char>(turn.nextOpacity));
    }
}

void LevelScreen::chooseCard(int number) {
    engine::Sprite* chosen = card(number);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    demoClass::ORLPromotion_HideMoreButton();
    engine::AudioEngine::getInstance().playEffect(kChoiceSound, false);
    // The sparkle is optional: without it the choice goes ahead all the same. Its z of 15 puts it
    // above the front card's 10.
    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kChoiceParticle)) {
        sparkle->setPosition(chosen->getPosition());
        sparkle->setScale(myscaleX, myscaleY);
        addChild(sparkle, 15);
    }
    isTouchReady = 0;
    // Stored before the timer is set, since Open_Level takes no argument and reads the choice from
    // here.
    Which_Character = number;
    scheduleOnce(
        "Open_Level", [this](float) { Open_Level(); }, kOpenDelay);
}

void LevelScreen::Open_Level() {
    demoClass::ORLPromotion_HideMoreButton();
    engine::Scene* activity = activityScene(Which_Character);
    if (!activity) {
        return;
    }
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kOpenFade, activity));
}

// The screen acts when a finger goes down, not when it lifts.
void LevelScreen::onTouchesBegan(const engine::TouchList& touches) {
    // The point is stored even while taps are ignored, so touchPoint follows the latest touch.
    storeTouchPoint(*this, touches, touchPoint);
    if (isTouchReady != 1) {
        return;
    }
    // 1. the back button: to the main screen
    if (backButton->getBoundingBox().containsPoint(touchPoint)) {
        setTouchEnabled(false);
        setKeypadEnabled(false);
        demoClass::ORLPromotion_HideMoreButton();
        engine::AudioEngine::getInstance().playEffect(kClickSound, false);
        isTouchReady = 0;
        engine::Director::getInstance().replaceScene(
            engine::TransitionRoundFade::create(kBackFade, MainScreen::scene()));
    }
    // 2-3. An arrow is dimmed at the end of the carousel; a turning carousel ignores both.
    if (nextButton->getBoundingBox().containsPoint(touchPoint) &&
        nextButton->getOpacity() > kArrowActive && movingCount == 0) {
        turnCarousel(+1);
    } else if (previousButton->getBoundingBox().containsPoint(touchPoint) &&
               previousButton->getOpacity() > kArrowActive && movingCount == 0) {
        turnCarousel(-1);
    }
    // 4. Only the front card opens, also while the carousel turns.
    for (int number = 1; number <= kActivityCount; ++number) {
        engine::Sprite* sprite = card(number);
        // The box alone is not enough, as rear cards lie at the front card's position; the z order
        // picks the one in front.
        if (sprite->getBoundingBox().containsPoint(touchPoint) &&
            sprite->getLocalZOrder() == carousel::kFrontZ) {
            chooseCard(number);
            break;
        }
    }
}

// Only keeps touchPoint current; sliding a finger neither turns the carousel nor opens a card.
void LevelScreen::onTouchesMoved(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
}

void LevelScreen::onTouchesEnded(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    engine::log("X==%f ,%f", touchPoint.x, touchPoint.y);
    engine::log("out");
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
}

// Unlike the back button, the back key plays no click.
void LevelScreen::onBackKey() {
    demoClass::ORLPromotion_HideMoreButton();
    // Keys and touch go off before the fade starts, so that a second press does not begin another
    // scene change.
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::AudioEngine::getInstance().stopAllEffects();
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kBackFade, MainScreen::scene()));
}

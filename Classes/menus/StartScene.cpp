/*
 * Builds the main menu and runs what its buttons start. init makes mainMenu first, since login may
 * disable it at once: a new player gets the nickname dialog and a disabled menu until sureCallBack
 * accepts a name, while a known player's data is read straight away. For the free diamonds,
 * watchAdsCallback checks the limits and puts up the wait layer; the outcome comes back later
 * through watchAdsSuccess or showAdFailTip, which AdviewAd schedules on this scene. The other
 * buttons add a layer to this scene or replace it. Destruction drops the menu's sheets and
 * textures.
 */
#include "menus/StartScene.h"

#include <functional>
#include <iterator>
#include <new>

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "audio/AudioEngine.h"
#include "base/Color3B.h"
#include "base/Size.h"
#include "base/Utf8.h"
#include "base/Vec2.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/MyButton.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "data/SensitiveWordCheck.h"
#include "data/SynchroizeData.h"
#include "hud/WaitLayer.h"
#include "menus/MusicLayer.h"
#include "menus/RankingListLayer.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "platform/analytics/Analytics.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "shop/ShopLayer.h"
#include "shop/WeiXinLayer.h"
#include "ui/EditBox.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "worldmap/CardBookLayer.h"
#include "worldmap/ChooseMapScene.h"

using namespace engine;

namespace {

const char* const kButtonSound = "sound/s024.mp3";
const char* const kMenuMusic = "bgm/bgm0.mp3";
const char* const kUserTable = "t_qx_user";
const char* const kWordList = "sensitiveWords_gbk.txt";

const char* const kBackdropFile = "ui/u2000.png";
const char* const kHaloFrame = "halo.png";
constexpr float kHaloY = 600;
constexpr float kHaloTurnSeconds = 3;
// Drawing order in this scene, back to front: backdrop and halo at -2, the buttons at -1, the
// popups and the particle effect at 0, the nickname dialog at 12.
constexpr int kBackdropZOrder = -2;
constexpr int kMenuZOrder = -1;

const char* const kBookFrame = "bookbtn.png";
constexpr float kBookY = 600;
// Its lower left corner this far in from the window's.
const char* const kSoundFrame = "u3016.png";
const char* const kSoundPressedFrame = "u3015.png";
constexpr float kSoundInset = 10;
const char* const kShareFrame = "wxBtn.png";
constexpr float kShareX = 270;
constexpr int kShareTag = 30;
const char* const kShopFrame = "shopBtn.png";
const Vec2 kShopPosition(275, 810);
constexpr int kShopTag = 2;
const char* const kRankingFrame = "ranklistBtn.png";
const Vec2 kRankingPosition(275, 580);
constexpr int kRankingTag = 4;
const char* const kRankingMode = "1";
const char* const kCardFrame = "cardBtn.png";
const Vec2 kCardPosition(275, 350);
constexpr int kCardTag = 1;
const char* const kStartFrame = "startBtn.png";
constexpr float kStartY = 230;
const char* const kFreeDiamondFrame = "freediamond.png";
// Measured from the window's top left while positions count up from the bottom, so addMenu
// subtracts y from the height: in a window 1920 high the button stands at y 1460.
const Vec2 kFreeDiamondFromTopLeft(520, 460);
// The world map opened to read walkthroughs.
constexpr int kMapWalkthroughMode = 0;

const char* const kEffectFile = "Effect/024.plist";
const Vec2 kEffectPosition(1852, 836);
constexpr float kEffectScale = 1.5f;

const char* const kDialogFrame = "u3047.png";
const Size kDialogSize(970, 480);
constexpr int kDialogZOrder = 12;
const char* const kDialogTitle = "请创建昵称";
const char* const kFont = "fonts/JDJYX.TTF";
constexpr float kTitleSize = 60;
constexpr float kTitleRise = 150;
const char* const kBoxFrame = "u3023_1660x108.png";
const Size kBoxSize(670, 150);
constexpr int kBoxFontSize = 40;
constexpr int kBoxMaxLength = 200;
const char* const kSureFrame = "surebtn.png";

// Notices of a refused nickname.
constexpr int kTipListedWord = 2;
constexpr int kTipEmpty = 3;
constexpr int kTipLeadingSpace = 4;
// The control characters a nickname may not hold: C0 below the space, then DEL and C1.
constexpr char32_t kFirstPrintable = 0x20;
// The refused range is half open: 0x7F and 0x9F are refused, 0xA0 passes.
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstAfterControls = 0xA0;

constexpr int kVideosADay = 5;
// A video only when more than this many seconds have passed since the last.
constexpr int kVideoSpacingSeconds = 600;
constexpr int kVideoDiamonds = 5;
constexpr int kRewardTextId = 83;
constexpr int kTooSoonTextId = 84;
constexpr int kDailyLimitTextId = 85;
constexpr int kAdFailTextId = 87;
const char* const kBonusItem = "diamond";
constexpr int kVideoBonusSource = 3;
const char* const kMidnight = " 00:00:00";
// The day is the first ten characters of a stored time. With kMidnight put behind it, two times of
// the same day become equal.
constexpr size_t kDateLength = 10;

// Paired by index with kMenuSheetTextures: removeRes walks both lists with one counter, so they
// must keep the same length and order.
const char* const kMenuSheets[] = {"start02.plist", "start03.plist", "start04.plist"};
const char* const kMenuSheetTextures[] = {"start02.png", "start03.png", "start04.png"};
const char* const kMenuTextures[] = {"ui/u3000x2.png", "ui/u3001x2.png", "ui/u3002x2.png", "ui/u3003x2.png",
                                     "ui/u3004x2.png"};

void playClick() { Global::playEffect(kButtonSound); }

Vec2 windowCentre() {
    const Size window = Director::getInstance()->getWinSize();
    return Vec2(window.width / 2, window.height / 2);
}

// Valid UTF-8 of scalar values, every code point printable: no C0 or C1 control and no DEL.
bool isCleanText(const std::string& text) {
    // An empty text passes, since the loop never runs, and so does a space, which is 0x20 itself;
    // sureCallBack tests for both afterwards.
    for (const Utf8::CodePoint& codePoint : Utf8::decode(text)) {
        const char32_t value = codePoint.value;
        if (!codePoint.valid || value < kFirstPrintable || (value >= kDelete && value < kFirstAfterControls)) {
            return false;
        }
    }
    return true;
}

}  // namespace

StartScene* StartScene::create() {
    auto* scene = new (std::nothrow) StartScene();
    if (scene != nullptr && scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Reached when init fails as well, and then the destructor runs on a half-built scene;
    // wordCheck may still be null there, which delete accepts.
    delete scene;
    return nullptr;
}

StartScene::~StartScene() {
    removeRes();
    delete wordCheck;
}

bool StartScene::init() {
    if (!Scene::init()) {
        return false;
    }
    UserInfo::getInstance()->toastCount = 0;
    mainMenu = Menu::create();
    // With the menu at the origin, the buttons' positions are plain window coordinates.
    mainMenu->setPosition(Vec2::ZERO);
    addChild(mainMenu, kMenuZOrder);
    // Needs mainMenu, which it may disable. The buttons are added later, but the whole menu is
    // switched, not single buttons, so they are held back too.
    login();
    addBackGround();
    addMenu();
    addEffect();
    return true;
}

void StartScene::onEnter() {
    Scene::onEnter();
    UserInfo* user = UserInfo::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    // Music and effects are separate settings: with music off nothing is played and its volume is
    // left alone, while the effects' volume can still be set.
    if (user->isPlayBgMusic()) {
        audio->setBackgroundMusicVolume(1.0f);
        audio->playBackgroundMusic(kMenuMusic, true);
    }
    if (user->isPlayEffectMusic()) {
        audio->setEffectsVolume(1.0f);
    }
}

void StartScene::onExit() { Scene::onExit(); }

// The four edit box events need no work, because sureCallBack reads the text from the box itself
// when the button is pressed.
void StartScene::editBoxEditingDidBegin(EditBox*) {}

void StartScene::editBoxEditingDidEnd(EditBox*) {}

void StartScene::editBoxTextChanged(EditBox*, const std::string&) {}

void StartScene::editBoxReturn(EditBox*) {}

// Uses mainMenu without a test, so it may be called only once init has made the menu.
void StartScene::setMenuEnable(bool enabled) { mainMenu->setEnabled(enabled); }

bool StartScene::isMenuEnabled() const { return mainMenu->isEnabled(); }

// A new player keeps the main database open until a nickname is accepted.
void StartScene::login() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    if (db->isFirstLanding(kUserTable)) {
        // Keeps the player in the dialog; sureCallBack switches the menu on again once a name is
        // accepted.
        setMenuEnable(false);
        // Made for a new player only and owned by this scene until its destructor, hence the null
        // test in sureCallBack.
        wordCheck = new SensitiveWordCheck();
        wordCheck->LoadWordsFromGBKFile(kWordList);
        addNicknameDialog();
        return;
    }
    UserInfo::getInstance()->readUserData();
    db->closeSqlite();
    // Comes after readUserData because it works on the profile's video count and time.
    checkIsWatchAdsNextDay();
}

void StartScene::addNicknameDialog() {
    NineSliceSprite* dialog = NineSliceSprite::createWithSpriteFrameName(kDialogFrame);
    if (dialog == nullptr) {
        return;
    }
    dialog->setContentSize(kDialogSize);
    dialog->setPosition(windowCentre());
    addChild(dialog, kDialogZOrder, TAG_NICKNAME_DIALOG);

    Label* title = Label::createWithTTF(kDialogTitle, kFont, kTitleSize);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Children of the dialog are placed in its own coordinates, not the window's: in the 970 by
    // 480 dialog the title sits at 485, 240 + 150 = 390.
    title->setPosition(kDialogSize.width / 2, kDialogSize.height / 2 + kTitleRise);
    dialog->addChild(title);

    nicknameBox = EditBox::create(kBoxSize, NineSliceSprite::createWithSpriteFrameName(kBoxFrame));
    nicknameBox->setPosition(kDialogSize.width / 2, kDialogSize.height / 2);
    nicknameBox->setFontColor(Color3B::WHITE);
    nicknameBox->setFontSize(kBoxFontSize);
    nicknameBox->setMaxLength(kBoxMaxLength);
    nicknameBox->setReturnType(EditBox::KeyboardReturnType::GO);
    nicknameBox->setInputMode(EditBox::InputMode::ANY);
    nicknameBox->setDelegate(this);
    dialog->addChild(nicknameBox);

    MyButton* sure = MyButton::create(kSureFrame);
    if (sure == nullptr) {
        return;
    }
    sure->setCallback([this](Ref* sender) { sureCallBack(sender); });
    const Size button = sure->getContentSize();
    // Placed by the button's own size, so another picture keeps its proportions to the corner: a
    // button of 200 by 80 goes to 770, 80.
    sure->setPosition(kDialogSize.width - button.width, button.height);
    Menu* menu = Menu::create(sure);
    menu->setPosition(Vec2::ZERO);
    dialog->addChild(menu);
}

// The filter is asked first; only a leading space is refused and the text is kept as typed. A
// name that is not clean text is refused like a listed word: it is stored and uploaded as JSON.
void StartScene::sureCallBack(Ref*) {
    playClick();
    const std::string nickname = nicknameBox != nullptr ? nicknameBox->getText() : std::string();
    // The order of the tests decides which notice appears. A name with a tab gets notice 2 even if
    // it starts with a space; an unlisted name with just a leading space gets notice 4, and one
    // with a space inside is accepted.
    if (!isCleanText(nickname) || (wordCheck != nullptr && wordCheck->isSensitiveWord(nickname))) {
        Global::getTip(kTipListedWord);
        return;
    }
    if (nickname.empty()) {
        Global::getTip(kTipEmpty);
        return;
    }
    if (nickname[0] == ' ') {
        Global::getTip(kTipLeadingSpace);
        return;
    }
    // Ends what login began: the profile is created under the new name while the database is still
    // open, and only then is the database closed.
    UserInfo::getInstance()->readUserData(nickname);
    MySqlite::getInstance()->closeSqlite();
    setMenuEnable(true);
    // Cleared before the dialog goes, since the box is the dialog's child and the pointer would
    // otherwise outlive it.
    nicknameBox = nullptr;
    removeChildByTag(TAG_NICKNAME_DIALOG, true);
}

void StartScene::watchAdsCallback(Ref*) {
    playClick();
    UserInfo* user = UserInfo::getInstance();
    // With five videos counted today the sixth click stops here, before the spacing is looked at,
    // so the player reads about the daily limit and not about waiting.
    if (user->watchAdsTimes >= kVideosADay) {
        Global::showInfo(Global::readXml(kDailyLimitTextId));
        return;
    }
    // The spacing counts from the second video of a day: at a count of 0 the stored time is not
    // read at all. A gap of exactly 600 seconds is still too short, 601 is enough.
    if (user->watchAdsTimes > 0 &&
        Global::getSecCompareDate(user->lastWatchAdsTime, Global::getCompleteCurrentTime()) <= kVideoSpacingSeconds) {
        Global::showInfo(Global::readXml(kTooSoonTextId));
        return;
    }
    // The wait layer goes up before the check starts, so that a failure reported at once already
    // finds it to remove.
    addWaitLayer();
    SynchroizeData::getInstance()->checkNetAd();
}

// The diamonds and the day's count and time are one change over both files, kept in the
// profile only once stored: neither the reward nor the daily limit can be lost alone.
void StartScene::watchAdsSuccess(float) {
    setMenuEnable(true);
    UserInfo* user = UserInfo::getInstance();
    const std::string now = Global::getCompleteCurrentTime();
    // The new values stay in locals until they are stored. With 100 diamonds and 2 videos counted,
    // 105 and 3 are written, and the profile still says 100 and 2 if that fails.
    const int times = user->watchAdsTimes + 1;
    const int diamonds = user->getDiamond() + kVideoDiamonds;
    const bool stored = MySqlite::getInstance()->storeChange([&] {
        MySqlite* db = MySqlite::getInstance();
        db->setDiamondNum(diamonds);
        db->setWatchAdsTimes(times, now);
    });
    if (!stored) {
        Global::showInfo(Global::readXml(kNotSavedTextId));
        return;
    }
    user->watchAdsTimes = times;
    user->lastWatchAdsTime = now;
    user->setDiamond(diamonds);
    Global::showInfo(Global::readXml(kRewardTextId));
    // Reported last, so a reward that could not be stored never reaches the statistics.
    Analytics::getInstance()->bonus(kBonusItem, kVideoDiamonds, 0, kVideoBonusSource);
}

void StartScene::showAdFailTip(float) { Global::showInfo(Global::readXml(kAdFailTextId)); }

// Only a day that lies before today starts a new count; a clock set back changes nothing.
void StartScene::checkIsWatchAdsNextDay() {
    UserInfo* user = UserInfo::getInstance();
    if (user->watchAdsTimes == 0) {
        return;
    }
    // Both times are cut to their day before comparing, so the date counts and not the hours
    // passed: a video at 23:50 and a login at 00:10 the next day start a new count.
    const std::string lastDay = user->lastWatchAdsTime.substr(0, kDateLength) + kMidnight;
    const std::string today = Global::getCurrentTime() + kMidnight;
    if (Global::compareDate(lastDay, today) != -1) {
        return;
    }
    user->watchAdsTimes = 0;
    // The old time is written back unchanged with the count of 0. It can't delay the new day's
    // first video, as watchAdsCallback skips the spacing at 0.
    MySqlite::getInstance()->storeChange(
        [user] { MySqlite::getInstance()->setWatchAdsTimes(0, user->lastWatchAdsTime); });
}

void StartScene::addWaitLayer() {
    // Added to the running scene, not to this, because AdviewAd::adLoadEnd looks there for the
    // layer, by this same tag. The tag also serves as z-order and puts the layer above the scene's
    // other children.
    Scene* running = Director::getInstance()->getRunningScene();
    WaitLayer* wait = WaitLayer::create();
    if (running != nullptr && wait != nullptr) {
        running->addChild(wait, TAG_WAIT, TAG_WAIT);
    }
}

void StartScene::addBackGround() {
    if (Sprite* backdrop = Sprite::create(kBackdropFile)) {
        backdrop->setPosition(windowCentre());
        addChild(backdrop, kBackdropZOrder);
    }
    if (Sprite* halo = Sprite::createWithSpriteFrameName(kHaloFrame)) {
        halo->setPosition(windowCentre().x, kHaloY);
        // A full turn of 360 degrees every 3 seconds ends where it began, so the repeats join
        // without a jump.
        halo->runAction(RepeatForever::create(RotateBy::create(kHaloTurnSeconds, 360)));
        addChild(halo, kBackdropZOrder);
    }
}

void StartScene::addMenu() {
    const Size window = Director::getInstance()->getWinSize();
    if (MyButton* book = MyButton::create(kBookFrame)) {
        book->setCallback([](Ref*) {
            playClick();
            if (ChooseMapScene* map = ChooseMapScene::create(kMapWalkthroughMode)) {
                Director::getInstance()->replaceScene(map);
            }
        });
        book->setPosition(window.width / 2, kBookY);
        mainMenu->addChild(book);
    }
    MenuItemImage* sound = MenuItemImage::createWithSpriteFrameNames(kSoundFrame, kSoundPressedFrame, [this](Ref*) {
        playClick();
        if (MusicLayer* settings = MusicLayer::create()) {
            addChild(settings, 0, MusicLayer::TAG_IN_MENU);
        }
    });
    if (sound != nullptr) {
        const Size size = sound->getContentSize();
        sound->setPosition(size.width / 2 + kSoundInset, size.height / 2 + kSoundInset);
        mainMenu->addChild(sound);
    }
    // Takes its height from the sound button, which must therefore be placed first: with a sound
    // button 120 high both stand at y 60 + 10 = 70. Without one the inset alone is used.
    addPopupButton(kShareFrame, Vec2(kShareX, sound != nullptr ? sound->getPositionY() : kSoundInset),
                   [this] { addChild(WeiXinLayer::create(), 0, kShareTag); });
    // This button and the start button open the same layer under the same tag; the game mode set
    // beforehand is what tells the two visits apart.
    addPopupButton(kShopFrame, kShopPosition, [this] {
        UserInfo::getInstance()->setGameMode(UserInfo::MODE_NONE);
        addChild(ShopLayer::create(), 0, kShopTag);
    });
    addPopupButton(kRankingFrame, kRankingPosition,
                   [this] { addChild(RankingListLayer::createLayer(kRankingMode), 0, kRankingTag); });
    addPopupButton(kCardFrame, kCardPosition, [this] { addChild(CardBookLayer::create(), 0, kCardTag); });
    addPopupButton(kStartFrame, Vec2(window.width / 2, kStartY), [this] {
        UserInfo::getInstance()->setGameMode(UserInfo::MODE_SHOP_TO_PLAY);
        addChild(ShopLayer::create(), 0, kShopTag);
    });
    if (MyButton* freeDiamond = MyButton::create(kFreeDiamondFrame)) {
        freeDiamond->setCallback([this](Ref* sender) { watchAdsCallback(sender); });
        freeDiamond->setPosition(kFreeDiamondFromTopLeft.x, window.height - kFreeDiamondFromTopLeft.y);
        mainMenu->addChild(freeDiamond);
    }
}

// A popup that cannot be built is left out; the click still sounds.
void StartScene::addPopupButton(const char* frame, const Vec2& position, const std::function<void()>& open) {
    MyButton* button = MyButton::create(frame);
    if (button == nullptr) {
        return;
    }
    // Captures a copy of open: the parameter refers to a temporary of the caller that is gone long
    // before the first click.
    button->setCallback([open](Ref*) {
        playClick();
        open();
    });
    button->setPosition(position);
    mainMenu->addChild(button);
}

void StartScene::addEffect() {
    ParticleSystem* effect = ParticleSystem::create(kEffectFile);
    if (effect == nullptr) {
        return;
    }
    effect->setAnchorPoint(Vec2::ZERO);
    effect->setPosition(kEffectPosition);
    effect->setScale(kEffectScale);
    // Grouped particles stay attached to the effect's node, so moving or scaling it takes those
    // already in flight along.
    effect->setPositionType(ParticleSystem::PositionType::GROUPED);
    addChild(effect, 0);
}

// The way back to the menu loads these again.
void StartScene::removeRes() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // A scene can be destroyed while the program shuts down, when the director may be gone. Its
    // texture cache is then skipped, but the sprite frames are still removed.
    Director* director = Director::getInstanceIfExists();
    TextureCache* textures = director != nullptr ? director->getTextureCache() : nullptr;
    for (size_t i = 0; i < std::size(kMenuSheets); ++i) {
        // The frames go before the texture they are cut from, so that none is left registered for
        // a texture the cache has dropped.
        frames->removeSpriteFramesFromFile(kMenuSheets[i]);
        if (textures != nullptr) {
            textures->removeTextureForKey(kMenuSheetTextures[i]);
        }
    }
    if (textures != nullptr) {
        for (const char* texture : kMenuTextures) {
            textures->removeTextureForKey(texture);
        }
    }
}

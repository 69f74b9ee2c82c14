#pragma once

// Names that several parts of the game must spell the same way. Code that needs one of
// these texts uses the constant, never its own copy.

extern const char* const DB_NAME;
extern const char* const TABLE_USER;
extern const char* const TABLE_USER_PROPS;
extern const char* const TABLE_PROPS;
extern const char* const TABLE_NOTICE;
extern const char* const TABLE_DISCOUNT;
extern const char* const TABLE_TOLL_GATE;
extern const char* const STRATEGY_DB_NAME;
extern const char* const TABLE_USER_STRATEGY;

// The numbered text that tells the player a change of the save could not be stored.
constexpr int kNotSavedTextId = 89;

// Display names of the cats, indexed by cat type - 1.
constexpr int kCatTypeCount = 5;
extern const char* const CAT_NAMES[kCatTypeCount];
// The name of cat type 1 to 5; "" for any other value.
const char* catName(int catType);

// Frame animations registered in the animation cache at start-up.
extern const char* const ANIM_CAT_PAW;
extern const char* const ANIM_MOON_EFFECT;
extern const char* const ANIM_LIGHTNING_BULLET1;
extern const char* const ANIM_LIGHTNING_BULLET2;
extern const char* const ANIM_LIGHTNING_BULLET3;
extern const char* const ANIM_LIGHTNING_BULLET4;
extern const char* const ANIM_LIGHTNING_BULLET5;
extern const char* const ANIM_LIGHTNING_BOOM;
extern const char* const ANIM_PHANTOM_GUILDER;
extern const char* const ANIM_N03_DRAGON_BOOM;
extern const char* const ANIM_Z01_CHRYSANTHEMUM_BOOM;
extern const char* const ANIM_FLOOR_DISAPPEAR;
extern const char* const ANIM_SAND;
extern const char* const ANIM_FIRE;
extern const char* const ANIM_WIND;
extern const char* const ANIM_N15_MAGIC;
extern const char* const ANIM_N15_FLOOR;
extern const char* const ANIM_N16_FLOOR;
extern const char* const ANIM_N18_FIRE;
extern const char* const ANIM_N18_FIRE_FLOOR;
extern const char* const ANIM_N18_BALL_BOOM;
extern const char* const ANIM_N18_WIND;

extern const char* const CASTLE_BUTTON_NAME;
extern const char* const GAME_FONT;

/*
 * Defines the names shared across the game: database files and tables, cats, animation keys, a
 * button and a font. A const object at namespace scope is private to its source file unless an
 * extern declaration comes first, so the header included here is what lets other files link to
 * these.
 */
#include "core/GameConstants.h"

const char* const DB_NAME = "vespadb.sqlite";
const char* const TABLE_USER = "t_qx_user";
const char* const TABLE_USER_PROPS = "t_qx_user_props";
const char* const TABLE_PROPS = "t_qx_props";
const char* const TABLE_NOTICE = "t_qx_notice";
const char* const TABLE_DISCOUNT = "t_qx_discount";
const char* const TABLE_TOLL_GATE = "t_qx_toll_gate";
const char* const STRATEGY_DB_NAME = "strategy.sqlite";
const char* const TABLE_USER_STRATEGY = "t_qx_user_strategy";

// The position is the cat type less one, so moving a name gives it to another type.
const char* const CAT_NAMES[kCatTypeCount] = {"凯特", "索尔奇", "米尔希法", "古拉诺斯", "萨拉"};

// Type 1 reads entry 0 and type 5 entry 4; types 0 and 6 fail the range check, so the result is
// never a null pointer.
const char* catName(int catType) {
    if (catType < 1 || catType > kCatTypeCount) {
        return "";
    }
    return CAT_NAMES[catType - 1];
}

const char* const ANIM_CAT_PAW = "cat_paw";
const char* const ANIM_MOON_EFFECT = "moonEffect";
const char* const ANIM_LIGHTNING_BULLET1 = "lightningBullet1";
const char* const ANIM_LIGHTNING_BULLET2 = "lightningBullet2";
const char* const ANIM_LIGHTNING_BULLET3 = "lightningBullet3";
const char* const ANIM_LIGHTNING_BULLET4 = "lightningBullet4";
const char* const ANIM_LIGHTNING_BULLET5 = "lightningBullet5";
const char* const ANIM_LIGHTNING_BOOM = "lightning_boom";
const char* const ANIM_PHANTOM_GUILDER = "phantom_guilder";
const char* const ANIM_N03_DRAGON_BOOM = "n03Dragon_boom";
const char* const ANIM_Z01_CHRYSANTHEMUM_BOOM = "z01Chrysanthemum_boom";
const char* const ANIM_FLOOR_DISAPPEAR = "floorDisappear";
const char* const ANIM_SAND = "sand";
const char* const ANIM_FIRE = "fire";
const char* const ANIM_WIND = "wind";
const char* const ANIM_N15_MAGIC = "n15_magic";
const char* const ANIM_N15_FLOOR = "n15_floor";
const char* const ANIM_N16_FLOOR = "n16_floor";
const char* const ANIM_N18_FIRE = "n18_fire";
const char* const ANIM_N18_FIRE_FLOOR = "n18_fire_floor";
const char* const ANIM_N18_BALL_BOOM = "n18_ball_boom";
const char* const ANIM_N18_WIND = "n18_wind";

const char* const CASTLE_BUTTON_NAME = "castleButton";
const char* const GAME_FONT = "fonts/JDJYX.TTF";

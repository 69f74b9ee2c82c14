#include "enemies/Enemy.h"

Enemy* Enemy::create(const engine::ValueMap&) { return nullptr; }

// A game object in play mode with a clock the test sets, and class-wide state reset around each
// test, for driving time-travel sprites and characters update by update without a window.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Level.h"
#include "Main.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Game.h"
#include "quarn/Scene.h"
#include "quarn/math/Random.h"
#include "time/TimeTravelSprite.h"

class GameFixture : public ::testing::Test {
protected:
    std::shared_ptr<Vanto> game;

    void SetUp() override {
        resetAll();
        game = std::make_shared<Vanto>();
        game->mode = Mode::Game;
        game->currentGameTime = 0;
    }

    void TearDown() override {
        game.reset();
        resetAll();
    }

    static void resetAll() { Main::boot(); }
};

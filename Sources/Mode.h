// The game's screen modes, in the order the game's state machine knows them.
#pragma once

enum class Mode { Loading, StartScreen, MissionBriefing, Game, Pause, GameOver, Congratulations };

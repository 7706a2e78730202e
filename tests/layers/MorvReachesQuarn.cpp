// Must not compile: the platform layer's include root holds the platform layer alone.
#include "Morv/Application.h"
#include "quarn/Game.h"

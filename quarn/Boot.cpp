/*
 * Puts every framework class's static state back to its start values, class by class, and then
 * lets the three shader painters restore their own statics, such as the batch sizes, before any
 * painter is constructed.
 */
#include "quarn/Boot.h"

#include "quarn/ColoredShaderPainter.h"
#include "quarn/Configuration.h"
#include "quarn/Game.h"
#include "quarn/ImageShaderPainter.h"
#include "quarn/Loader.h"
#include "quarn/Scene.h"
#include "quarn/Scheduler.h"
#include "quarn/Starter.h"
#include "quarn/Sys.h"
#include "quarn/TextShaderPainter.h"
#include "quarn/Volume.h"
#include "quarn/math/Random.h"

namespace quarn {

void boot() {
    Sys::resetStatics();
    Starter::resetStatics();
    Game::resetStatics();
    Configuration::resetStatics();
    Loader::resetStatics();
    Scheduler::resetStatics();
    Scene::resetStatics();
    math::Random::resetStatics();
    Volume::resetStatics();
    ImageShaderPainter::boot();
    ColoredShaderPainter::boot();
    TextShaderPainter::boot();
}

}  // namespace quarn

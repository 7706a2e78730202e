#pragma once
// A piece of music, loaded by the asset loader and streamed while it plays.

#include "quarn/Media.h"

namespace quarn {

class Music : public Media {};

}  // namespace quarn

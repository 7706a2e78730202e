#pragma once
// A piece of music, loaded by the asset loader and streamed while it plays. Music loops unless
// told otherwise; a piece that does not loop (a sting) falls silent at its end.

#include "quarn/Media.h"

namespace quarn {

class Music : public Media {
public:
    virtual void setLooping(bool) {}
    virtual bool isLooping() { return false; }
};

}  // namespace quarn

// The loader's file loaders over the platform: images, sounds, music, blobs and fonts.
#pragma once

#include "quarn/Loader.h"

namespace quarn::backend {

// No load is deferred: done runs before the call returns, and loadFont returns its font directly.
class Loader : public quarn::Loader {
public:
    std::shared_ptr<quarn::Font> loadFont(const std::string& name,
                                          const std::shared_ptr<quarn::FontStyle>& style,
                                          int32_t size) override;
    // file has no extension; the music class adds ".ogg".
    void loadMusic(const std::string& file,
                   std::function<void(std::shared_ptr<quarn::Music>)> done) override;
    // file has no extension; the sound class adds ".wav".
    void loadSound(const std::string& file,
                   std::function<void(std::shared_ptr<quarn::Sound>)> done) override;
    void loadBlob(const std::string& file,
                  std::function<void(std::shared_ptr<quarn::Blob>)> done) override;
    void loadImage(const std::string& file,
                   std::function<void(std::shared_ptr<quarn::Image>)> done) override;
};

}  // namespace quarn::backend

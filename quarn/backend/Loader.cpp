/*
 * Each loader finishes before it returns: the asset is built synchronously and done runs with it
 * inside the call. Fonts, which take no callback, are returned directly. Music and Sound add their
 * own extensions, .ogg and .wav, to the name given.
 */
#include "quarn/backend/Loader.h"

#include <memory>

#include "Morv/IO/FileReader.h"
#include "quarn/Blob.h"
#include "quarn/Tovask.h"
#include "quarn/backend/Image.h"
#include "quarn/backend/Music.h"
#include "quarn/backend/Sound.h"

namespace quarn::backend {

// Hands back a Tovask built from the name, style and size.
std::shared_ptr<quarn::Font> Loader::loadFont(const std::string& fontName,
                                              const std::shared_ptr<quarn::FontStyle>& style,
                                              int32_t size) {
    return std::make_shared<Tovask>(fontName, style, size);
}

void Loader::loadMusic(const std::string& file,
                       std::function<void(std::shared_ptr<quarn::Music>)> done) {
    done(Music::create(file));
}

void Loader::loadSound(const std::string& file,
                       std::function<void(std::shared_ptr<quarn::Sound>)> done) {
    done(Sound::create(file));
}

void Loader::loadBlob(const std::string& file,
                      std::function<void(std::shared_ptr<quarn::Blob>)> done) {
    // A file that cannot be opened ends the program here with "Could not open <file>".
    Morv::FileReader reader(file);
    // content owns the array that readAll returns and frees it when loadBlob returns, so Bytes is
    // built from that range before then.
    const std::unique_ptr<std::uint8_t[]> content(reader.readAll());
    auto bytes = std::make_shared<Bytes>(content.get(), content.get() + reader.size());
    done(std::make_shared<Blob>(std::move(bytes)));
}

void Loader::loadImage(const std::string& file,
                       std::function<void(std::shared_ptr<quarn::Image>)> done) {
    // A file that fails to load ends the program inside fromFile, so done only ever receives an
    // image.
    done(Image::fromFile(file));
}

}  // namespace quarn::backend

/*
 * Chooses a music asset for each mode and keeps one piece at a time, switching only when the
 * wanted name changes; follow sets looping and volume on a new piece and calls play on every call.
 */
#include "Soundtrack.h"

#include "quarn/Loader.h"
#include "quarn/Music.h"

std::string Soundtrack::pieceFor(Mode mode, bool intro) {
    switch (mode) {
        case Mode::StartScreen:
            return "titletheme";
        case Mode::MissionBriefing:
            return intro ? "titletheme" : "missiontheme";
        case Mode::Game:
        case Mode::Pause:
            return "missiontheme";
        case Mode::GameOver:
            return "gameoversting";
        case Mode::Congratulations:
            return "victorysting";
        // Loading wants no piece, so follow leaves the current one as it is.
        case Mode::Loading:
            break;
    }
    return "";
}

void Soundtrack::follow(Mode mode, bool intro) {
    const std::string wanted = pieceFor(mode, intro);
    if (!wanted.empty() && wanted != name) {
        stop();
        name = wanted;
        // When there is no Loader or no such asset, name is still set, so the same piece is not
        // asked for again until the mode wants another.
        music = quarn::Loader::the ? quarn::Loader::the->getMusic(name) : nullptr;
        if (music) {
            // A sting is heard once; the loops go round for as long as their screens last.
            music->setLooping(name.find("sting") == std::string::npos);
            // -1 matches no gain, so the volume below is always applied to a new piece.
            gain = -1;
        }
    }
    if (!music) return;
    const double wantedGain = mode == Mode::Pause ? paused : playing;
    if (wantedGain != gain) {
        gain = wantedGain;
        music->setVolume(gain);
    }
    music->play();
}

void Soundtrack::stop() {
    if (music) music->stop();
    music = nullptr;
    name.clear();
}

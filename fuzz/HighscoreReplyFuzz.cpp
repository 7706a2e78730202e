// Replies of the highscore service: at most ten scores, or an error, never a wrong score.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "quarn/HighscoreList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    try {
        const auto scores = quarn::HighscoreList::parseScores(body);
        if (scores.size() > 10) __builtin_trap();
        for (const auto& score : scores) (void)score->getName();
    } catch (const std::runtime_error&) {
    }
    return 0;
}

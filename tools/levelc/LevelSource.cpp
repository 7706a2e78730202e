/*
 * Compiles a level's text into LevelData in one pass over its lines. The constructor keeps the
 * lines right-trimmed, and run walks them, switching section on the keyword lines and handing
 * every other line to legendLine, mapRow or objectLine, while lineNo_ tracks the line that fail
 * names. Each map row becomes tile numbers as soon as it is read, using only the legend entries
 * seen so far. Each object is checked against the grid read so far, so the legend must come before
 * the map and the map before the objects. build then turns the row-major grid into LevelData's
 * column-major tiles.
 */
#include "LevelSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// One meaning of a legend character. A character may collect several meanings, but at most one
// without a row range. firstRow and lastRow are map row indices counted from 0, both inclusive.
struct LegendEntry {
    int tile;
    int firstRow;  // -1: every row
    int lastRow;
};

std::string trimRight(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// The line without its comment and surrounding blanks.
std::string stripComment(const std::string& line) {
    // Everything from the first '#' on is cut, so a legend or object line can never use '#' as a
    // word.
    std::string s = line.substr(0, line.find('#'));
    s = trimRight(s);
    std::size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Accepts only an optional '-' followed by digits and nothing else. from_chars rejects leading
// blanks and '+', and the end check rejects trailing text, so "12px" and "+4" both fail, as does a
// value outside int's range.
std::optional<int> integer(const std::string& s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Shows a character for messages: printable ones in single quotes, others as two hex digits, e.g.
// a tab as 0x09.
std::string quoted(char c) {
    if (std::isprint(static_cast<unsigned char>(c))) return std::string("'") + c + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02x", static_cast<unsigned char>(c));
    return buf;
}

class Compiler {
public:
    Compiler(const std::string& text, const std::string& fileName) : fileName_(fileName) {
        std::istringstream in(text);
        // getline splits on '\n' only; trimRight then also drops a trailing '\r', so CRLF files
        // read the same.
        for (std::string line; std::getline(in, line);) lines_.push_back(trimRight(line));
    }

    LevelData run() {
        enum class Section { None, Legend, Map, Objects };
        Section section = Section::None;
        bool mapEnded = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            lineNo_ = static_cast<int>(i) + 1;
            const std::string& raw = lines_[i];
            std::string line = stripComment(raw);
            const bool keyword = line == "legend" || line == "map" || line == "objects";
            // While the grid is open, every non-blank raw line that is not a keyword is a grid row
            // taken as written, so '#' and inner blanks there are grid characters. A blank line
            // closes the grid, and a blank line straight after 'map' closes it with no rows, which
            // later gives "objects before the map" or "no map section".
            if (section == Section::Map && !mapEnded && !raw.empty() && !keyword) {
                mapRow(raw);
                continue;
            }
            if (section == Section::Map && raw.empty()) mapEnded = true;
            if (line.empty()) continue;
            if (keyword) {
                if (line == "legend") section = Section::Legend;
                if (line == "map") {
                    // Only a map that got rows counts here, so a second 'map' after an empty one
                    // is accepted.
                    if (!rows_.empty()) fail("a second map section");
                    section = Section::Map;
                    mapEnded = false;
                }
                if (line == "objects") {
                    if (rows_.empty()) fail("objects before the map");
                    section = Section::Objects;
                }
                continue;
            }
            // fail never returns, so the None and Map cases cannot fall through.
            switch (section) {
                case Section::None:
                    fail("text outside a section (expected 'legend', 'map' or 'objects')");
                case Section::Legend:
                    legendLine(line);
                    break;
                case Section::Map:
                    fail("text after the map's blank line (expected 'objects')");
                case Section::Objects:
                    objectLine(line);
                    break;
            }
        }
        lineNo_ = static_cast<int>(lines_.size());
        if (rows_.empty()) fail("no map section");
        return build();
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw LevelSourceError(fileName_ + ":" + std::to_string(lineNo_) + ": " + problem);
    }

    void legendLine(const std::string& line) {
        const char* usage = "expected '<character> <tile> [rows <first>-<last>]'";
        std::vector<std::string> w = words(line);
        // Two words give a plain meaning and four a row range. Since words splits on blanks and
        // '#' is already cut, neither a blank nor '#' can be given a meaning, and such grid
        // characters are reported unknown.
        if ((w.size() != 2 && w.size() != 4) || w[0].size() != 1) fail(usage);
        char c = w[0][0];
        auto tile = integer(w[1]);
        if (!tile) fail(usage);
        if (*tile < 0 || *tile >= LevelSource::tileCount) {
            fail("tile " + w[1] + " is outside the tileset (0 to " +
                 std::to_string(LevelSource::tileCount - 1) + ")");
        }
        LegendEntry entry{*tile, -1, -1};
        if (w.size() == 4) {
            std::size_t dash = w[3].find('-');
            auto first = integer(w[3].substr(0, dash));
            // "rows 3-5" gives first 3 and last 5; "rows 4" has no dash, so both are 4. A leading
            // '-' leaves the first part empty, which integer rejects.
            auto last = dash == std::string::npos ? first : integer(w[3].substr(dash + 1));
            if (w[2] != "rows" || !first || !last || *first < 0 || *last < *first) fail(usage);
            entry.firstRow = *first;
            entry.lastRow = *last;
        } else {
            // Only a second plain meaning is an error; row ranges may repeat and overlap, and
            // lookup settles the overlaps.
            for (const LegendEntry& e : legend_[c]) {
                if (e.firstRow < 0) fail("character " + quoted(c) + " defined twice");
            }
        }
        legend_[c].push_back(entry);
    }

    void mapRow(const std::string& row) {
        // Every row must be as wide as the first, since build reads each column from every row.
        if (!rows_.empty() && row.size() != rows_.front().size()) {
            fail("ragged rows: this row has " + std::to_string(row.size()) +
                 " columns, the first has " + std::to_string(rows_.front().size()));
        }
        int rowIndex = static_cast<int>(rows_.size());
        std::vector<std::int32_t> tiles;
        for (std::size_t col = 0; col < row.size(); ++col) {
            auto tile = lookup(row[col], rowIndex);
            if (!tile) {
                // Columns in this message are counted from 0.
                fail("unknown grid character " + quoted(row[col]) + " in column " +
                     std::to_string(col));
            }
            tiles.push_back(*tile);
        }
        rows_.push_back(row);
        rowTiles_.push_back(std::move(tiles));
    }

    // A row range overrides the character's plain meaning; the last matching range wins.
    std::optional<int> lookup(char c, int row) const {
        auto it = legend_.find(c);
        if (it == legend_.end()) return std::nullopt;
        // Example: with '=' plain 5 and '=' 7 for rows 0-2, row 1 gives 7 and row 4 gives 5. With
        // only the range, row 4 gives no tile and mapRow reports the character unknown.
        std::optional<int> tile;
        for (const LegendEntry& e : it->second) {
            if (e.firstRow < 0 && !tile) tile = e.tile;
        }
        for (const LegendEntry& e : it->second) {
            if (e.firstRow >= 0 && row >= e.firstRow && row <= e.lastRow) tile = e.tile;
        }
        return tile;
    }

    void objectLine(const std::string& line) {
        std::vector<std::string> w = words(line);
        if (w.size() != 3) fail("expected '<type> <x> <y>'");
        std::int32_t code = levelObjectCode(w[0]);
        if (code < 0) fail("unknown object type '" + w[0] + "'");
        auto x = integer(w[1]);
        auto y = integer(w[2]);
        if (!x || !y) fail("expected '<type> <x> <y>' with whole-number pixel positions");
        for (int v : {*x, *y}) {
            if (v % 2 != 0) {
                fail("odd coordinate " + std::to_string(v) +
                     " (positions are stored halved, so they must be even)");
            }
        }
        // Example: 20 columns of 32 pixels give 640, so x may run from 0 to 638.
        int widthPx = static_cast<int>(rows_.front().size()) * LevelSource::tileSize;
        int heightPx = static_cast<int>(rows_.size()) * LevelSource::tileSize;
        if (*x < 0 || *y < 0 || *x >= widthPx || *y >= heightPx) {
            fail("object " + w[0] + " at (" + w[1] + ", " + w[2] + ") is outside the map (" +
                 std::to_string(widthPx) + " x " + std::to_string(heightPx) + " pixels)");
        }
        // The solid check comes before the push, so an object that fails it is never recorded.
        solidUnder(w[0], *x, *y);
        objects_.push_back({code, *x, *y});
    }

    // An object whose box starts inside a solid tile is stuck there (objects without gravity
    // never leave it). A box that only touches a tile's edge is fine.
    void solidUnder(const std::string& name, int x, int y) {
        const LevelObjectType* type = nullptr;
        for (const LevelObjectType& t : levelObjectTypes()) {
            if (name == t.name) type = &t;
        }
        const int size = LevelSource::tileSize;
        // The box covers pixels x to x + width - 1. With x 40, width 30 and tile 32, that is
        // columns 1 to 2. With x 32 and width 32, it ends at pixel 63 and stays in column 1, so
        // touching the next tile's edge is no overlap. The far column and row are clamped to the
        // grid, so a box reaching past the map's right or bottom edge is checked only on the tiles
        // that exist.
        int c1 = std::min((x + type->width - 1) / size, static_cast<int>(rows_.front().size()) - 1);
        int r1 = std::min((y + type->height - 1) / size, static_cast<int>(rows_.size()) - 1);
        for (int r = y / size; r <= r1; ++r) {
            for (int c = x / size; c <= c1; ++c) {
                if (solidTile(
                        rowTiles_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])) {
                    fail("object " + name + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                         ") overlaps the solid tile in column " + std::to_string(c) + ", row " +
                         std::to_string(r));
                }
            }
        }
    }

    // The fixed set of tile numbers this check treats as solid; any other tile never stops an
    // object here.
    static bool solidTile(int t) {
        return t == 64 || t == 65 || t == 66 || t == 128 || t == 320 || t == 341 || t == 342;
    }

    LevelData build() const {
        LevelData level;
        level.width = static_cast<std::int32_t>(rows_.front().size());
        level.height = static_cast<std::int32_t>(rows_.size());
        level.tiles.reserve(static_cast<std::size_t>(level.width * level.height));
        // rowTiles_ is stored row by row, but LevelData indexes column * height + row, so the
        // loops run column first. E.g. with height 2, the tile at column 1, row 0 lands at index
        // 2.
        for (std::int32_t c = 0; c < level.width; ++c) {
            for (std::int32_t r = 0; r < level.height; ++r) {
                level.tiles.push_back(
                    rowTiles_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            }
        }
        level.objects = objects_;
        return level;
    }

    std::string fileName_;
    std::vector<std::string> lines_;
    int lineNo_ = 0;
    // Keyed by grid character. The entries keep their definition order, which lookup needs for its
    // last-range-wins rule.
    std::map<char, std::vector<LegendEntry>> legend_;
    // Only the count and width of the raw rows are used; rowTiles_ holds their resolved tile
    // numbers, one vector per row.
    std::vector<std::string> rows_;
    std::vector<std::vector<std::int32_t>> rowTiles_;
    std::vector<LevelObject> objects_;
};

}  // namespace

LevelData LevelSource::compile(const std::string& text, const std::string& fileName) {
    return Compiler(text, fileName).run();
}

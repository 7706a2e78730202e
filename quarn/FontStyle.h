#pragma once

namespace quarn {

// The style a font was asked for. Kept with the font; nothing renders it.
class FontStyle {
public:
    bool underlined;
    bool italic;
    bool bold;

    FontStyle(bool bold_, bool italic_, bool underlined_)
        : underlined(underlined_), italic(italic_), bold(bold_) {}
    virtual ~FontStyle() = default;

    virtual bool getUnderlined() const { return underlined; }
    virtual bool getItalic() const { return italic; }
    virtual bool getBold() const { return bold; }
};

}  // namespace quarn

/*
 * Draws the game's screen images on Cairo canvases: the logo, the icon at any size, a translucent
 * panel, the named text pages, a five-frame pause banner, the two end screens and a three-frame
 * sleep marker strip. Each Pages function creates its own Canvas, draws through its cairo context
 * and returns ownership to the caller. The page texts sit in one static map built on first use;
 * page() looks a name up, lays out its heading and wrapped paragraphs with TextWriter, and throws
 * if the name is unknown or the text runs off the page. clockFace is shared by logo, icon and
 * pause, and is drawn in the radius it is given. Multi-frame images draw each frame inside
 * cairo_save/cairo_restore after translating to that frame's cell.
 */
#include "Pages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "TextWriter.h"

namespace assetgen {

namespace p = palette;

// Page headings and paragraph text use this full-intensity white, which is brighter than
// palette::white.
constexpr Rgb kTextWhite = hex(0xffffff);

namespace {

// One page's content. page() draws the heading only when it is non-empty, then draws the
// paragraphs in order.
struct PageText {
    std::string heading;  // empty: no heading
    std::vector<std::string> paragraphs;
};

// A function-local static, so the map is built once on the first call and every later lookup
// shares it. Its keys are the image names that page() accepts.
const std::map<std::string, PageText>& pageTexts() {
    static const std::map<std::string, PageText> texts = {
        {"introtext1",
         {"VANTO",
          {"Four specialists. One time cannon. General Brask wants it, and his soldiers are "
           "already on the way.",
           "Each of you has ten seconds of action per mission. Use them well: when a "
           "specialist's time runs out, they fall asleep where they stand."}}},
        {"introtext2",
         {"HOW TO PLAY",
          {"A / D or arrow keys: walk.  W or up: jump.",
           "Left mouse: first ability.  Right mouse (or Shift + left): second ability.",
           "Space: pause. While paused, left / right chooses who acts next.",
           "The professor's time shot sends a person or a door back up to ten seconds in time "
           "\u2014 even a sleeping team mate."}}},
        {"level1briefing1",
         {"MISSION 1 \u2014 THE BUNKER DOOR",
          {"Brask's patrol arrives ten seconds after you start. Get the whole team through the "
           "bunker door and lock the soldiers out."}}},
        {"level1briefing2",
         {"",
          {"The door opens only from the far side. The agent's grappling hook reaches where "
           "nobody can climb. The rowdy can punch a door down, and carries sleeping team "
           "mates."}}},
        {"level1briefing3",
         {"",
          {"To win: everyone beyond the door, the door shut and in good repair, and no soldier "
           "standing on your side of it."}}},
        {"level2briefing1",
         {"MISSION 2 \u2014 THE GENERAL'S GATE",
          {"Brask waits behind his gate. Your old car is the only thing heavy enough to reach "
           "him."}}},
        {"level2briefing2",
         {"",
          {"The mechanic can get the car running. The gate is opened from the computer in the "
           "cellar under the grating: the rowdy can tear the grating away, the professor can "
           "hack."}}},
        {"level2briefing3",
         {"",
          {"When the gate rises the machine gun wakes up and fires at anyone ahead of the car. "
           "Stay behind it and let the car do the work."}}},
    };
    return texts;
}

// A clock face: ring, twelve ticks, the last ten seconds marked, hands.
void clockFace(cairo_t* cr, double cx, double cy, double r, double handAngle) {
    // The offset arguments scale with r so the dial keeps its proportions at every size; for
    // example, r 30 gives -1.8.
    shape(cr, ellipse(cx, cy, r, r), p::white, p::whiteShade, -r * 0.06, -r * 0.06);
    // Cairo angles start at 3 o'clock and turn clockwise with y pointing down, so -π/2 is 12
    // o'clock. The wedge sweeps 2π/6 from there, one sixth of the dial, which is ten of sixty
    // seconds.
    setColor(cr, p::violet, 0.45);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r * 0.86, -M_PI / 2, -M_PI / 2 + 2 * M_PI / 6);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, p::outline);
    // The ticks sit at 30° steps starting at 3 o'clock. Every third tick (3, 6, 9 and 12) starts
    // further in, at 0.68r instead of 0.78r, and is drawn thicker. All ticks end at 0.88r.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const double inner = i % 3 == 0 ? 0.68 : 0.78;
        cairo_set_line_width(cr, i % 3 == 0 ? r * 0.08 : r * 0.045);
        cairo_move_to(cr, cx + std::cos(a) * r * inner, cy + std::sin(a) * r * inner);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.88, cy + std::sin(a) * r * 0.88);
        cairo_stroke(cr);
    }
    // Subtracting π/2 makes handAngle count clockwise from 12 o'clock. For example, 2π/6 points
    // the long hand at 2 o'clock, which is the edge of the violet wedge.
    cairo_set_line_width(cr, r * 0.1);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(handAngle - M_PI / 2) * r * 0.72,
                  cy + std::sin(handAngle - M_PI / 2) * r * 0.72);
    cairo_stroke(cr);
    // The short hand is fixed at 0.9 rad anticlockwise of 12 o'clock and does not follow
    // handAngle.
    cairo_set_line_width(cr, r * 0.13);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(-M_PI / 2 - 0.9) * r * 0.45,
                  cy + std::sin(-M_PI / 2 - 0.9) * r * 0.45);
    cairo_stroke(cr);
    // The red hub is drawn last so it covers where both hands meet.
    setColor(cr, p::red);
    cairo_arc(cr, cx, cy, r * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace

std::unique_ptr<Canvas> Pages::logo() {
    auto c = std::make_unique<Canvas>(320, 320);
    cairo_t* cr = c->cr();
    // A dusk disc behind the name.
    cairo_pattern_t* dusk = cairo_pattern_create_linear(0, 20, 0, 300);
    cairo_pattern_add_color_stop_rgb(dusk, 0, p::skyTop.r, p::skyTop.g, p::skyTop.b);
    cairo_pattern_add_color_stop_rgb(dusk, 0.55, p::skyMid.r, p::skyMid.g, p::skyMid.b);
    cairo_pattern_add_color_stop_rgb(dusk, 1, p::horizon.r, p::horizon.g, p::horizon.b);
    cairo_arc(cr, 160, 160, 150, 0, 2 * M_PI);
    cairo_set_source(cr, dusk);
    cairo_fill(cr);
    // cairo_set_source keeps its own reference, so the pattern can be released right after the
    // fill.
    cairo_pattern_destroy(dusk);
    // Factory skyline on the disc's lower edge.
    cairo_save(cr);
    cairo_arc(cr, 160, 160, 150, 0, 2 * M_PI);
    cairo_clip(cr);
    setColor(cr, p::silhouette);
    cairo_move_to(cr, 0, 320);
    // Flat x,y pairs tracing the rooftops from left to right: 36 numbers make 18 points. The loop
    // below reads them two at a time, so the count must stay even.
    const double sky[] = {0,   250, 40,  250, 40,  228, 70,  228, 70,  200, 82,  200,
                          82,  236, 120, 236, 120, 246, 170, 246, 170, 214, 186, 214,
                          186, 240, 230, 240, 230, 222, 262, 222, 262, 250, 320, 250};
    for (size_t i = 0; i < sizeof(sky) / sizeof(sky[0]); i += 2)
        cairo_line_to(cr, sky[i], sky[i + 1]);
    cairo_line_to(cr, 320, 320);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, p::windowLit);
    // The windows start at y 252. Every roof in the list is at y 250 or higher on the page, so the
    // windows land inside the silhouette.
    for (double x : {90.0, 100.0, 196.0, 206.0, 240.0}) {
        cairo_rectangle(cr, x, 252, 5, 7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The ring is stroked after restore(); inside the clip, half of the 4-wide line would be cut
    // off.
    cairo_set_line_width(cr, 4);
    setColor(cr, p::outline);
    cairo_arc(cr, 160, 160, 150, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The name, its O a clock face.
    TextWriter text(cr);
    text.use(78, true);
    const double w = text.width("VANT");
    const double clockR = 30;
    // "VANT" plus a 60-wide clock plus a 4 px gap is centred on x 160. For example, if w were 200,
    // left would be 28 and the clock centre would be 28 + 200 + 30 + 2 = 260.
    const double left = 160 - (w + clockR * 2 + 4) / 2;
    text.draw("VANT", left, 186, p::white, 0, 4, p::outline);
    clockFace(cr, left + w + clockR + 2, 158, clockR, 2 * M_PI / 6);
    text.use(20, true);
    text.draw("TEN SECONDS EACH", 160, 222, p::horizon, 0.5, 2.5, p::outline);
    return c;
}

std::unique_ptr<Canvas> Pages::icon(int size) {
    auto c = std::make_unique<Canvas>(size, size);
    cairo_t* cr = c->cr();
    // Drawn on the logo's 320 grid; the disc fills the picture, as icons in a task bar do.
    const double scale = size / 320.0;
    cairo_scale(cr, scale, scale);
    cairo_pattern_t* dusk = cairo_pattern_create_linear(0, 0, 0, 320);
    cairo_pattern_add_color_stop_rgb(dusk, 0, p::skyTop.r, p::skyTop.g, p::skyTop.b);
    cairo_pattern_add_color_stop_rgb(dusk, 0.55, p::skyMid.r, p::skyMid.g, p::skyMid.b);
    cairo_pattern_add_color_stop_rgb(dusk, 1, p::horizon.r, p::horizon.g, p::horizon.b);
    cairo_arc(cr, 160, 160, 154, 0, 2 * M_PI);
    cairo_set_source(cr, dusk);
    cairo_fill(cr);
    cairo_pattern_destroy(dusk);
    cairo_save(cr);
    cairo_arc(cr, 160, 160, 154, 0, 2 * M_PI);
    cairo_clip(cr);
    setColor(cr, p::silhouette);
    cairo_move_to(cr, 0, 320);
    // A simpler skyline with 24 numbers, or 12 points, and no lit windows.
    const double sky[] = {0,   262, 50,  262, 50,  236, 84,  236, 84,  214, 100, 214,
                          100, 244, 220, 244, 220, 226, 262, 226, 262, 258, 320, 258};
    for (size_t i = 0; i < sizeof(sky) / sizeof(sky[0]); i += 2)
        cairo_line_to(cr, sky[i], sky[i + 1]);
    cairo_line_to(cr, 320, 320);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // Outlines thick enough to survive the smallest size.
    cairo_set_line_width(cr, std::max(4.0, 2.0 / scale));
    setColor(cr, p::outline);
    cairo_arc(cr, 160, 160, 154, 0, 2 * M_PI);
    cairo_stroke(cr);
    // clockFace derives its own line widths from r, so the clock does not follow the minimum-width
    // rule above.
    clockFace(cr, 160, 138, 92, 2 * M_PI / 6);
    return c;
}

std::unique_ptr<Canvas> Pages::panel() {
    auto c = std::make_unique<Canvas>(580, 460);
    cairo_t* cr = c->cr();
    // Clears any leftover path so the rounded rectangle is the only shape filled and stroked.
    cairo_new_path(cr);
    // The rectangle is inset by 1.5 so the 2-wide stroke ends at 579.5 and stays inside the 580 ×
    // 460 canvas.
    roundedRect(1.5, 1.5, 577, 457, 14)(cr);
    setColor(cr, p::panel, 0.55);
    // fill_preserve keeps the path for the border stroke that follows.
    cairo_fill_preserve(cr);
    setColor(cr, p::horizon, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return c;
}

std::unique_ptr<Canvas> Pages::page(const std::string& name) {
    const auto it = pageTexts().find(name);
    // An unknown name throws rather than producing a blank page.
    if (it == pageTexts().end()) throw std::runtime_error("no page text " + name);
    const PageText& t = it->second;
    auto c = std::make_unique<Canvas>(560, 440);
    cairo_t* cr = c->cr();
    TextWriter text(cr);
    // The wrap width is 560 − 2 × 22 = 516.
    const double margin = 22, width = 560 - 2 * margin;
    double y = 52;
    if (!t.heading.empty()) {
        // Only the "VANTO" heading gets the larger title size, a 120-wide rule and a 62 advance.
        // Other headings use size 28, a 200-wide rule and a 54 advance.
        const bool title = t.heading == "VANTO";
        text.use(title ? 44 : 28, true);
        text.draw(t.heading, margin, y, kTextWhite, 0, 1.5, p::outline);
        setColor(cr, p::horizon);
        cairo_rectangle(cr, margin, y + 12, title ? 120 : 200, 4);
        cairo_fill(cr);
        y += title ? 62 : 54;
    }
    text.use(23, false);
    for (const std::string& paragraph : t.paragraphs) {
        // A soft shadow keeps the white legible wherever the panel is thin.
        cairo_save(cr);
        cairo_translate(cr, 1.5, 1.5);
        text.paragraph(paragraph, margin, y, width, 32, p::outline);
        cairo_restore(cr);
        y = text.paragraph(paragraph, margin, y, width, 32, kTextWhite) + 14;
    }
    // y still includes the trailing 14 gap, so a page whose last paragraph ends below 426 also
    // throws. The partly drawn canvas is freed with its unique_ptr.
    if (y > 440) throw std::runtime_error(name + " does not fit its page");
    return c;
}

std::unique_ptr<Canvas> Pages::pause() {
    constexpr int W = 520, H = 100, kFrames = 5;
    // The five 520 × 100 frames are stacked vertically, making a 520 × 500 image.
    auto c = std::make_unique<Canvas>(W, H * kFrames);
    cairo_t* cr = c->cr();
    TextWriter text(cr);
    for (int f = 0; f < kFrames; ++f) {
        cairo_save(cr);
        cairo_translate(cr, 0, f * H);
        // The sine completes one period over the five frames, so the loop repeats smoothly. glow
        // runs through about 0.35, 0.63, 0.53, 0.17 and 0.07, and the border alpha, glow + 0.2,
        // runs from about 0.27 to 0.83.
        const double glow = 0.35 + 0.3 * std::sin(f * 2 * M_PI / kFrames);
        cairo_new_path(cr);
        roundedRect(4, 4, W - 8, H - 8, 16)(cr);
        setColor(cr, p::panel, 0.78);
        cairo_fill_preserve(cr);
        setColor(cr, p::violet, glow + 0.2);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The long hand advances 72° per frame, making one full turn per loop.
        clockFace(cr, 54, 50, 30, f * 2 * M_PI / kFrames);
        text.use(46, true);
        text.draw("PAUSED", 102, 56, p::white, 0, 2, p::outline);
        text.use(20, false);
        text.draw("Space: play  \u00b7  left / right: choose", 104, 84, p::whiteShade);
        // Restoring here keeps the per-frame translations from adding up.
        cairo_restore(cr);
    }
    return c;
}

std::unique_ptr<Canvas> Pages::gameOver() {
    auto c = std::make_unique<Canvas>(600, 300);
    cairo_t* cr = c->cr();
    TextWriter text(cr);
    text.use(84, true);
    // x 300 is the midline of the 600-wide canvas. The same x is used for every line of the end
    // screens.
    text.draw("GAME OVER", 300, 130, p::red, 0.5, 4, p::outline);
    text.use(26, false);
    text.draw("The whole team has fallen asleep.", 300, 190, p::white, 0.5);
    text.draw("General Brask keeps the time cannon.", 300, 228, p::whiteShade, 0.5);
    text.use(30, true);
    // A small "z" and a larger "Z" climb towards the top-right corner.
    text.draw("z", 520, 64, p::glassBlue, 0.5, 2, p::outline);
    text.use(40, true);
    text.draw("Z", 552, 40, p::glassBlue, 0.5, 2, p::outline);
    return c;
}

std::unique_ptr<Canvas> Pages::congratulations() {
    auto c = std::make_unique<Canvas>(600, 300);
    cairo_t* cr = c->cr();
    TextWriter text(cr);
    double size = 64;
    // use() runs again after every decrement, so the width is always measured at the current size.
    // The heading shrinks in steps of 2 from 64 until it is at most 560 wide, leaving 20 px on
    // each side. If 64 and 62 are both too wide, it is drawn at 60.
    for (text.use(size, true); text.width("CONGRATULATIONS!") > 560; text.use(size, true)) {
        size -= 2;
    }
    text.draw("CONGRATULATIONS!", 300, 124, p::gold, 0.5, 4, p::outline);
    text.use(26, false);
    text.draw("General Brask is stopped and", 300, 184, p::white, 0.5);
    text.draw("the time cannon is safe.", 300, 218, p::white, 0.5);
    text.use(22, false);
    text.draw("Thanks for playing Vanto.", 300, 266, p::horizon, 0.5);
    // Five sparkles sit at x 60, 180 … 540, with y alternating between 36 and 50 and colours
    // alternating between violetLight and horizon. Each sparkle is four 18-long strokes at 0°,
    // 45°, 90° and 135°, which make an eight-pointed star.
    for (int i = 0; i < 5; ++i) {
        const double x = 60 + i * 120, y = 36 + (i % 2) * 14;
        setColor(cr, i % 2 ? p::horizon : p::violetLight);
        for (int k = 0; k < 4; ++k) {
            const double a = k * M_PI / 4;
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, x - 9 * std::cos(a), y - 9 * std::sin(a));
            cairo_line_to(cr, x + 9 * std::cos(a), y + 9 * std::sin(a));
            cairo_stroke(cr);
        }
    }
    return c;
}

std::unique_ptr<Canvas> Pages::zzzzz() {
    auto c = std::make_unique<Canvas>(120, 30);
    cairo_t* cr = c->cr();
    TextWriter text(cr);
    for (int f = 0; f < 3; ++f) {
        cairo_save(cr);
        cairo_translate(cr, f * 40, 0);
        // Each 40 × 30 cell is clipped so the larger letters cannot spill into the next frame.
        cairo_rectangle(cr, 0, 0, 40, 30);
        cairo_clip(cr);
        // Three letters drift up a step each frame; the top one fades out as the next appears.
        for (int k = 0; k < 3; ++k) {
            // t is 0, 1, 2 in frame 0, 1⅓, 2⅓, 3⅓ … wait, no: it is 1/3, 4/3, 7/3 in frame 1 and
            // 2/3, 5/3, 8/3 in frame 2. Size grows by 3 per step of t, x grows by 8.5 and y rises
            // by 6.
            const double t = k + f / 3.0;
            const double size = 10 + t * 3;
            text.use(size, true);
            // Only the 7/3 and 8/3 letters pass 2.3, so frame 0 has no faded letter.
            const double alpha = t > 2.3 ? 0.55 : 1.0;
            // Each letter is rendered as a group before painting, so its fill and outline fade
            // together and the outline does not show through the fill.
            cairo_push_group(cr);
            text.draw("z", 3 + t * 8.5, 28 - t * 6, p::white, 0, 1.6, p::outline);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
    }
    return c;
}

}  // namespace assetgen

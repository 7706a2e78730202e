// The one colour palette every image of the game is drawn from.
#pragma once

namespace assetgen {

// Rgb holds colour channels as doubles in the 0 to 1 range, the form the cairo colour calls take.
// hex() converts a packed 0xRRGGBB integer at compile time, and the palette namespace names the
// shared colours the generators draw with. Some drawing code also builds one-off colours with
// hex() locally.
struct Rgb {
    double r, g, b;
};

// Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, each divided by 255. For
// example, hex(0xff8000) gives {1.0, ≈0.502, 0.0}. Any bits above 24 are dropped by the masks.
constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

namespace palette {
// Names paired as X and XShade are passed together to shape() as its two colours.
constexpr Rgb outline = hex(0x17121c);
constexpr Rgb white = hex(0xf6f3ee);
constexpr Rgb whiteShade = hex(0xc9ccd6);
constexpr Rgb skin = hex(0xf2c293);
constexpr Rgb skinShade = hex(0xd0966a);
constexpr Rgb tan = hex(0xdc9c68);
constexpr Rgb tanShade = hex(0xb07448);
constexpr Rgb suit = hex(0x353a4a);
constexpr Rgb suitShade = hex(0x23262f);
constexpr Rgb black = hex(0x141218);
constexpr Rgb glassBlue = hex(0x9fd6ea);
constexpr Rgb grey = hex(0xc9c9cf);
constexpr Rgb greyShade = hex(0x94949e);
constexpr Rgb brown = hex(0x6e4a30);
constexpr Rgb brownShade = hex(0x4c3221);
constexpr Rgb red = hex(0xc8352b);
constexpr Rgb redShade = hex(0x8c211c);
constexpr Rgb denim = hex(0x3c4260);
constexpr Rgb denimShade = hex(0x292d44);
constexpr Rgb blonde = hex(0xf6d04e);
constexpr Rgb blondeShade = hex(0xcf9f2a);
constexpr Rgb blue = hex(0x3f73c4);
constexpr Rgb blueShade = hex(0x2b4f8e);
constexpr Rgb steel = hex(0xb9c2cc);
constexpr Rgb steelShade = hex(0x7b8592);
constexpr Rgb olive = hex(0x6f7e5c);
constexpr Rgb oliveShade = hex(0x4e5a40);
constexpr Rgb boot = hex(0x2e2620);
constexpr Rgb gold = hex(0xe8b73c);
constexpr Rgb goldShade = hex(0xb07f1e);
constexpr Rgb rust = hex(0xa4452c);
constexpr Rgb rustShade = hex(0x6e2c1e);
constexpr Rgb concrete = hex(0x8a847c);
constexpr Rgb concreteShade = hex(0x625d57);
constexpr Rgb concreteDark = hex(0x4b4742);
constexpr Rgb concreteDeep = hex(0x36332f);
constexpr Rgb earth = hex(0x5a3f2e);
constexpr Rgb earthShade = hex(0x3f2b20);
constexpr Rgb grass = hex(0x6b7a3a);
constexpr Rgb grassShade = hex(0x4b5728);
constexpr Rgb violet = hex(0xa45cf0);
constexpr Rgb violetLight = hex(0xe2c4ff);
constexpr Rgb skyTop = hex(0x2c1f4e);
constexpr Rgb skyMid = hex(0x7a3668);
constexpr Rgb skyLow = hex(0xd0604a);
constexpr Rgb horizon = hex(0xf29a50);
constexpr Rgb silhouette = hex(0x5a3450);
constexpr Rgb silhouetteShade = hex(0x47283f);
constexpr Rgb windowLit = hex(0xffd27a);
constexpr Rgb screenGreen = hex(0x7fe0a0);
constexpr Rgb panel = hex(0x101020);
constexpr Rgb car = hex(0x3f8c84);
constexpr Rgb carShade = hex(0x2a605a);
constexpr Rgb smoke = hex(0x6a6670);
constexpr Rgb hazard = hex(0xf0c030);
constexpr Rgb blood = hex(0xb0141c);
constexpr Rgb bloodShade = hex(0x700a10);
}  // namespace palette

}  // namespace assetgen

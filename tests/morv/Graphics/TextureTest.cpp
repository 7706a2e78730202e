// Textures read back from real GL: padding to power-of-two sizes, L8 uploads, decoding files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "Morv/Graphics/Texture.h"

namespace {

std::vector<std::uint8_t> numberedPixels(int w, int h, int bytesPerPixel) {
    // Bytes cycle 1..250 and are never 0, so a picture byte can't pass as padding. Index 0 gives
    // 1, 249 gives 250, 250 gives 1 again.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w * h * bytesPerPixel));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(1 + i % 250);
    return bytes;
}

// Every texel of the padded texture: the picture's own byte inside (width x height), 0 outside.
void expectPadded(const std::vector<std::uint8_t>& texels, int texWidth, int texHeight,
                  const std::vector<std::uint8_t>& picture, int width, int height, int bpp) {
    // The padded texture's rows are texWidth texels long, while the picture's rows are width long,
    // so the two are indexed separately.
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(texWidth * texHeight * bpp));
    for (int y = 0; y < texHeight; ++y) {
        for (int x = 0; x < texWidth; ++x) {
            for (int c = 0; c < bpp; ++c) {
                const std::uint8_t got =
                    texels[static_cast<std::size_t>((y * texWidth + x) * bpp + c)];
                const std::uint8_t want =
                    x < width && y < height
                        ? picture[static_cast<std::size_t>((y * width + x) * bpp + c)]
                        : 0;
                ASSERT_EQ(got, want) << "texel " << x << "," << y << " channel " << c;
            }
        }
    }
}

class TextureTest : public testing::Test {
protected:
    // The context is checked before each test, since every test here creates or reads textures.
    void SetUp() override { gltest::ensureContext(); }
};

TEST_F(TextureTest, PaddedLayoutHasThePictureTopLeftAndZerosElsewhere) {
    Morv::Texture texture(3, 5, Morv::Image::RGBA32);
    const auto picture = numberedPixels(3, 5, 4);
    std::copy(picture.begin(), picture.end(), texture.lock());
    // Leftovers from an earlier upload must not show through the padding.
    std::fill(texture.conversionBuffer.begin(), texture.conversionBuffer.end(), 0xEE);
    texture.unlock();

    // Each side is padded on its own: 3 becomes 4, and 5 becomes 8.
    EXPECT_EQ(texture.texWidth, 4);
    EXPECT_EQ(texture.texHeight, 8);
    const auto texels = gltest::readTexture(texture.texture, GL_RGBA);
    expectPadded(texels, 4, 8, picture, 3, 5, 4);
    // Pixel (2, 4) sits at byte (4 * 4 + 2) * 4 of the texture.
    EXPECT_EQ(texels[(4 * 4 + 2) * 4], picture[(4 * 3 + 2) * 4]);
}

TEST_F(TextureTest, PowerOfTwoSizes) {
    struct Case {
        int n;
        int size;
    };
    // The smallest power of two at or above n, and 1 for any n up to 1: 5 gives 8, 65 gives 128,
    // 640 gives 1024.
    for (const Case c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 4},
                         Case{5, 8}, Case{64, 64}, Case{65, 128}, Case{640, 1024}}) {
        EXPECT_EQ(Morv::Texture::powerOfTwo(c.n), c.size) << "n = " << c.n;
    }
}

TEST_F(TextureTest, UploadedTextureSizeIsThePowerOfTwoSize) {
    struct Case {
        int width, height, texWidth, texHeight;
    };
    for (const Case c : {Case{1, 1, 1, 1}, Case{64, 64, 64, 64}, Case{3, 5, 4, 8},
                         Case{300, 20, 512, 32}, Case{100, 50, 128, 64}}) {
        Morv::Texture texture(c.width, c.height, Morv::Image::RGBA32);
        // unlock() without lock() still uploads, at the padded size: 300x20 gives 512x32.
        texture.unlock();
        EXPECT_EQ(gltest::textureLevelParameter(texture.texture, GL_TEXTURE_WIDTH), c.texWidth)
            << c.width << "x" << c.height;
        EXPECT_EQ(gltest::textureLevelParameter(texture.texture, GL_TEXTURE_HEIGHT), c.texHeight)
            << c.width << "x" << c.height;
    }
}

TEST_F(TextureTest, L8UploadsOneRedByteAPixel) {
    Morv::Texture texture(3, 2, Morv::Image::L8);
    // L8 keeps one byte per pixel, so 3x2 holds 6 bytes.
    EXPECT_EQ(texture.data.size(), 6u);
    const auto picture = numberedPixels(3, 2, 1);
    std::copy(picture.begin(), picture.end(), texture.lock());
    texture.unlock();

    EXPECT_EQ(gltest::textureLevelParameter(texture.texture, GL_TEXTURE_RED_SIZE), 8);
    EXPECT_EQ(gltest::textureLevelParameter(texture.texture, GL_TEXTURE_GREEN_SIZE), 0);
    // Width 3 pads to 4. Height 2 is already a power of two.
    expectPadded(gltest::readTexture(texture.texture, GL_RED), 4, 2, picture, 3, 2, 1);
}

TEST_F(TextureTest, RelockingUploadsTheNewPicture) {
    Morv::Texture texture(2, 2, Morv::Image::RGBA32);
    // 2x2 RGBA is 16 bytes. The second lock/unlock must replace every one of them.
    std::fill_n(texture.lock(), 16, 0x11);
    texture.unlock();
    std::fill_n(texture.lock(), 16, 0x22);
    texture.unlock();
    EXPECT_EQ(gltest::readTexture(texture.texture, GL_RGBA), std::vector<std::uint8_t>(16, 0x22));
}

TEST_F(TextureTest, NegativeSizeIsAnError) {
    // The size is checked before padding, even though powerOfTwo(-1) alone would give 1.
    EXPECT_THROW(Morv::Texture(-1, 4, Morv::Image::RGBA32), std::runtime_error);
}

TEST_F(TextureTest, FileIsDecodedToRgbaAndPadded) {
    const std::string path = gltest::freshDirectory("texture") + "/small.png";
    const auto picture = numberedPixels(3, 5, 4);
    gltest::writePng(path, 3, 5, picture);

    testing::internal::CaptureStdout();
    Morv::Texture texture(path.c_str());
    // Loading from a file prints one "Image <path>" line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image " + path + "\n");

    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 5);
    EXPECT_EQ(texture.format, Morv::Image::RGBA32);
    // width, height and data keep the picture's own 3x5 size. Only the GL texture is padded, to
    // 4x8.
    EXPECT_EQ(texture.data, picture);
    expectPadded(gltest::readTexture(texture.texture, GL_RGBA), 4, 8, picture, 3, 5, 4);
}

TEST_F(TextureTest, FileTextureCanBeRewrittenAfterItsFirstUpload) {
    const std::string path = gltest::freshDirectory("texture") + "/rewrite.png";
    gltest::writePng(path, 2, 1, std::vector<std::uint8_t>(8, 0x40));
    testing::internal::CaptureStdout();
    Morv::Texture texture(path.c_str());
    // The "Image" line is captured and thrown away, so it does not clutter the test output.
    testing::internal::GetCapturedStdout();

    std::fill_n(texture.lock(), 8, 0x90);
    texture.unlock();
    EXPECT_EQ(gltest::readTexture(texture.texture, GL_RGBA), std::vector<std::uint8_t>(8, 0x90));
}

class BadImageFileTest : public testing::Test {
protected:
    // The "threadsafe" style runs the child by re-executing the test program instead of a bare
    // fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(BadImageFileTest, UndecodableFileEndsTheProgramWithOneLineNamingIt) {
    const std::string dir = gltest::freshDirectory("bad-image");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text.png", "this is not a picture"},
        {"empty.png", ""},
        {"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"picture.gif", "GIF89a\x01\0\x01\0\x80\0\0"},
        {"huge.png", ""},
    };
    // A real PNG, but wider than the decoder accepts.
    gltest::writePng(dir + "/huge.png", 16385, 1, std::vector<std::uint8_t>(16385 * 4, 0x7F));
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        if (c.name != std::string("huge.png")) gltest::writeFile(path, c.bytes);
        // Standard output goes to standard error inside the dying process, where the death test
        // matches it.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                Morv::Image image(path.c_str());
            },
            testing::ExitedWithCode(1),
            "Image [^\n]*" + std::string(c.name) + "\nCould not decode image [^\n]*" +
                std::string(c.name) + ": [^\n]*\n$")
            << c.name;
    }
}

// The "Could not open" line must be the last output, and the process must exit with status 1.
TEST_F(BadImageFileTest, MissingFileEndsTheProgramWithCouldNotOpen) {
    const std::string path = gltest::freshDirectory("missing-image") + "/nowhere.png";
    EXPECT_EXIT(
        {
            dup2(2, 1);
            Morv::Image image(path.c_str());
        },
        testing::ExitedWithCode(1), "Could not open [^\n]*nowhere.png\n$");
}

}  // namespace

// The framework's picture type over real GL textures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "Morv/Graphics/Texture.h"
#include "quarn/backend/Image.h"

namespace {

using quarn::backend::Image;
using quarn::graphics::TextureFormat;

// Each test first makes sure a GL context exists, which is needed to create and read textures.
class ImageTest : public testing::Test {
protected:
    void SetUp() override { gltest::ensureContext(); }
};

// The 100 x 50 PNG is padded to a 128 x 64 texture, and fromFile prints one line naming the file.
// Texture rows are 128 texels long but source rows are 100, so column 99 of row 10 matches the
// source, while column 100 lies in the padding and has alpha 0.
TEST_F(ImageTest, FromFileReportsThePictureAndItsTextureSize) {
    const std::string path = gltest::freshDirectory("image") + "/wide.png";
    std::vector<std::uint8_t> rgba(100 * 50 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    gltest::writePng(path, 100, 50, rgba);

    testing::internal::CaptureStdout();
    auto image = Image::fromFile(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image " + path + "\n");

    EXPECT_EQ(image->get_width(), 100);
    EXPECT_EQ(image->get_height(), 50);
    EXPECT_EQ(image->get_realWidth(), 128);
    EXPECT_EQ(image->get_realHeight(), 64);
    EXPECT_EQ(image->get_format(), TextureFormat::RGBA32);
    EXPECT_TRUE(image->isOpaque(3, 4));
    const auto texels = gltest::readTexture(image->getTexture()->texture, GL_RGBA);
    EXPECT_EQ(texels[(10 * 128 + 99) * 4 + 2], rgba[(10 * 100 + 99) * 4 + 2]);
    EXPECT_EQ(texels[(10 * 128 + 100) * 4 + 3], 0);
}

// The texture side is the next power of two: 300 x 20 gives 512 x 32, 3 x 5 gives 4 x 8, and 1
// stays 1. lock gives width x height x bytes per pixel, such as 300 * 20 * 1 = 6000 for L8. unlock
// uploads the bytes and drops them. Every byte inside the picture must read 0x5A and every padding
// byte zero.
TEST_F(ImageTest, CreatedImagesLockAWholePictureAndUploadItPadded) {
    struct Case {
        int width, height;
        TextureFormat format;
        int realWidth, realHeight;
        std::size_t lockedBytes;
        GLenum readFormat;
    };
    const Case cases[] = {
        {300, 20, TextureFormat::L8, 512, 32, 6000, GL_RED},
        {3, 5, TextureFormat::RGBA32, 4, 8, 60, GL_RGBA},
        {1, 1, TextureFormat::RGBA32, 1, 1, 4, GL_RGBA},
    };
    for (const Case& c : cases) {
        auto image = Image::create(c.width, c.height, c.format);
        EXPECT_EQ(image->get_realWidth(), c.realWidth);
        EXPECT_EQ(image->get_realHeight(), c.realHeight);
        auto bytes = image->lock();
        ASSERT_EQ(bytes->size(), c.lockedBytes);
        std::fill(bytes->begin(), bytes->end(), 0x5A);
        image->unlock();
        EXPECT_EQ(image->bytes, nullptr);

        // L8 reads back as GL_RED, one byte per texel.
        const int bpp = c.readFormat == GL_RED ? 1 : 4;
        const auto texels = gltest::readTexture(image->getTexture()->texture, c.readFormat);
        ASSERT_EQ(texels.size(), static_cast<std::size_t>(c.realWidth) * c.realHeight * bpp);
        std::size_t inside = 0, outsideNonZero = 0;
        for (int y = 0; y < c.realHeight; ++y) {
            for (int x = 0; x < c.realWidth; ++x) {
                for (int k = 0; k < bpp; ++k) {
                    const auto t =
                        texels[(static_cast<std::size_t>(y) * c.realWidth + x) * bpp + k];
                    if (x < c.width && y < c.height) {
                        inside += t == 0x5A;
                    } else {
                        outsideNonZero += t != 0;
                    }
                }
            }
        }
        EXPECT_EQ(inside, c.lockedBytes) << c.width << "x" << c.height;
        EXPECT_EQ(outsideNonZero, 0u) << c.width << "x" << c.height;
    }
}

// After unload the GL name no longer refers to a texture and getTexture is null, and set(0) must
// still return normally.
TEST_F(ImageTest, UnloadReleasesTheTexture) {
    auto image = Image::create(8, 8, TextureFormat::RGBA32);
    const GLuint name = image->getTexture()->texture;
    ASSERT_TRUE(glIsTexture(name));
    image->unload();
    EXPECT_EQ(image->getTexture(), nullptr);
    EXPECT_FALSE(glIsTexture(name));
    image->set(0);  // nothing left to bind, nothing to crash on
}

// The threadsafe style re-runs the test binary for the death test. dup2 sends the child's standard
// output to stderr, where EXPECT_EXIT matches. The pattern asks for a single line, starting after
// a newline, that names the file and a reason.
TEST(ImageFileTest, UndecodableFileEndsTheProgramWithOneLineNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = gltest::freshDirectory("bad-image") + "/hero.png";
    gltest::writeFile(path, "<html>not found</html>");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            Image::fromFile(path);
        },
        testing::ExitedWithCode(1), "\nCould not decode image [^\n]*hero.png: [^\n]*\n$");
}

}  // namespace

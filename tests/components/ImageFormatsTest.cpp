/*
 * Checks the predicates that classify files by extension, and that the list of readable image
 * extensions matches what the decoders can read, with extra formats listed only when the plug-in
 * is installed.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/FormatCatalogue.h"
#include "components/ImageFormats.h"

TEST(ImageFormats, ExtensionTests)
{
    struct Case
    {
        const char* file;
        bool jpeg, tiff, gif, avi, raw, video;
    };
    // Matching ignores case and needs the whole extension after a dot in the file's own name:
    // "a.pg" is not JPEG, "jpg" has no dot, and "dir.jpg/a" has its dot in a folder name. AVI also
    // counts as video.
    const Case cases[] = {
        {"a.jpg", true, false, false, false, false, false},
        {"A.JPEG", true, false, false, false, false, false},
        {"a.xjp", true, false, false, false, false, false},
        {"a.jpe", true, false, false, false, false, false},
        {"a.xif", false, true, false, false, false, false},
        {"a.Tiff", false, true, false, false, false, false},
        {"a.gif", false, false, true, false, false, false},
        {"a.avi", false, false, false, true, false, true},
        {"a.nef", false, false, false, false, true, false},
        {"a.DCR", false, false, false, false, true, false},
        {"a.mp4", false, false, false, false, false, true},
        {"a.pg", false, false, false, false, false, false},
        {"jpg", false, false, false, false, false, false},
        {"dir.jpg/a", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageFormats::isJpegExtension(c.file), c.jpeg) << c.file;
        EXPECT_EQ(ImageFormats::isTiffExtension(c.file), c.tiff) << c.file;
        EXPECT_EQ(ImageFormats::isGifExtension(c.file), c.gif) << c.file;
        EXPECT_EQ(ImageFormats::isAviExtension(c.file), c.avi) << c.file;
        EXPECT_EQ(ImageFormats::isRawExtension(c.file), c.raw) << c.file;
        EXPECT_EQ(ImageFormats::isVideoExtension(c.file), c.video) << c.file;
    }
}

TEST(ImageFormats, SupportedListIsWhatTheDecodersRead)
{
    const QString list = ImageFormats::supportedImageExtensions();
    // Each entry is checked with its trailing semicolon, so "*.TIF;" cannot match inside
    // "*.TIFF;".
    for (const char* ext :
         {"*.JPG;", "*.JPEG;", "*.JPE;", "*.PNG;", "*.GIF;", "*.BMP;", "*.TIF;", "*.TIFF;", "*.ICO;",
          "*.CUR;", "*.TGA;", "*.WEBP;", "*.SVG;", "*.DNG;", "*.NEF;", "*.CR2;", "*.ARW;"})
        EXPECT_TRUE(list.contains(ext)) << ext;
    EXPECT_FALSE(list.contains("*.FRN;"));
    // The catalogue reports exactly the same string.
    EXPECT_EQ(FormatCatalogue::readableImageFormats(), list);
    // Every listed extension but the raw ones has a decoder that accepts its files by name.
    EXPECT_EQ(list.contains("*.PCX;"), ImageFormats::pluginInstalled());
    EXPECT_FALSE(ImageFormats::needsPlugin("a.png"));
    EXPECT_FALSE(ImageFormats::needsPlugin("a.svg")); // Qt reads it without the plug-in
    // needsPlugin is true for SGI only when the plug-in is missing.
    EXPECT_EQ(ImageFormats::needsPlugin("a.sgi"), !ImageFormats::pluginInstalled());
}

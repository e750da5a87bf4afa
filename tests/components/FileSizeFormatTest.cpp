#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileSizeFormat.h"

TEST(FileSizeFormat, GridAndThumbnailLevels)
{
    struct Case
    {
        qint64 size;
        int level;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, "0 bytes"},
        {999, 1, "999 bytes"},
        {1000, 1, "1 KB"}, // (1000 + 512) div 1024
        {1535, 1, "1 KB"},
        {1536, 1, "2 KB"},
        {1048575, 1, "1024 KB"}, // the largest size shown in KB
        {1048576, 1, "1.00 MB"}, // one more byte: MB, with decimals below ten
        {5767168, 1, "5.50 MB"},
        {10485247, 1, "10.00 MB"},
        {10485248, 1, "10 MB"}, // from here whole megabytes
        {2147483135, 1, "2047 MB"},
        {2147483136, 1, "2048.00 MB"}, // past the whole-megabyte range
        {0, 0, "0 KB"},                // the thumbnail grid never shows bytes
        {999, 0, "1 KB"},
        {1048575, 0, "1024 KB"},
        {1048576, 0, "1.00 MB"},
        {123, 2, "123 bytes"},
        {123456, 2, "123,456 bytes"},    // a comma before the last three digits
        {1234567, 3, "1,234,567 bytes"}, // and before the last six when longer than seven characters
        {999999999, 3, "999,999,999 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFileSize(c.size, c.level), QString(c.text)) << c.size << " level " << c.level;
}

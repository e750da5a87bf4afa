#pragma once

#include <QString>

// A file size as the file views show it: a number and the unit word "bytes", "KB" or "MB" after
// one blank. Level 1 (the file grid) shows up to three digits in bytes, up to 1,048,575 bytes in
// KB and more in MB; level 0 (the thumbnail grid) never shows bytes.
QString formatFileSize(qint64 size, int level);

/*
 * Answers questions about picture extensions from one table: the dialog pattern, the decoder
 * number of an extension, and the table position of the extension a name ends in. The lookups fold
 * ASCII capitals first, since the table is lower case, and give -1 when nothing matches.
 */
#include "core/catalogue/ImageFormat.h"

#include <cstring>

#include "core/text/Utf8Text.h"

// The conditions here must match those that add to kImageExtensionCount: an entry too many does
// not compile, and one too few leaves a null extension that the loops below would read.
const ImageExtension kImageExtensions[kImageExtensionCount] = {
    {".bmp", kFormatBmp},   {".jpg", kFormatJpeg},  {".jpeg", kFormatJpeg}, {".png", kFormatPng},
    {".ico", kFormatIco},   {".pcx", kFormatPcx},   {".tga", kFormatTga},   {".targa", kFormatTga},
    {".wbmp", kFormatWbmp}, {".wmf", kFormatWmf},   {".emf", kFormatWmf},   {".tif", kFormatTiff},
    {".tiff", kFormatTiff}, {".ttf", kFormatTiff},
#if defined(CORVELLA_WITH_WEBP)
    {".webp", kFormatWebp},
#endif
#if defined(CORVELLA_WITH_AVIF)
    {".avif", kFormatAvif},
#endif
#if defined(CORVELLA_WITH_JXL)
    {".jxl", kFormatJxl},
#endif
};

std::string ImageFilePattern() {
    std::string pattern;
    for (const ImageExtension& e : kImageExtensions) {
        if (!pattern.empty()) pattern += ';';
        pattern += '*';
        pattern += e.extension;
    }
    return pattern;
}

int GetImageFormat(const std::string& extension) {
    std::string lower = utf8_text::asciiLower(extension);
    for (const ImageExtension& e : kImageExtensions)
        if (lower == e.extension) return e.kind;
    return -1;
}

int ImageExtensionIndexOf(const std::string& name) {
    // The longest extension has six bytes; no byte of a character beyond
    // ASCII is '.', so the bytes after the last dot are whole characters.
    std::size_t dot = name.rfind('.');
    // This bound also keeps the copy inside ext, six bytes and the NUL at most. "a.JPEG" has its
    // dot at 1 and a length of 5, and comes out as index 2.
    if (dot == std::string::npos || name.size() - dot > 6) return -1;
    char ext[8];
    std::size_t len = name.size() - dot;
    for (std::size_t i = 0; i < len; ++i) {
        char c = name[dot + i];
        ext[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    ext[len] = '\0';
    for (std::size_t i = 0; i < kImageExtensionCount; ++i)
        if (std::strcmp(ext, kImageExtensions[i].extension) == 0) return static_cast<int>(i);
    return -1;
}

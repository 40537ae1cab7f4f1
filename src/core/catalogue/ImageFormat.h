#pragma once
// The image file extensions the scan looks for, in scan order, and the
// imaging kit's decoder number of each. The scan lists a folder's pictures
// grouped by extension in this order.

#include <cstddef>
#include <string>

enum ImageFormatKind {
    kFormatUnknown = 0,  // the kit finds the format by itself
    kFormatBmp = 1,
    kFormatJpeg = 2,
    kFormatPng = 3,
    kFormatIco = 4,
    kFormatTiff = 5,
    kFormatTga = 6,
    kFormatPcx = 7,
    kFormatWbmp = 8,
    kFormatWmf = 9,
    kFormatWebp = 10,
    kFormatAvif = 11,
    kFormatJxl = 12,
};

struct ImageExtension {
    const char* extension;  // with its dot, lower case
    int kind;
};

// The newer formats are listed only where their decoders are built in.
constexpr std::size_t kImageExtensionCount = 14
#if defined(CORVELLA_WITH_WEBP)
                                             + 1
#endif
#if defined(CORVELLA_WITH_AVIF)
                                             + 1
#endif
#if defined(CORVELLA_WITH_JXL)
                                             + 1
#endif
    ;
extern const ImageExtension kImageExtensions[kImageExtensionCount];

// The extensions as a file dialog's pattern: "*.bmp;*.jpg;...".
std::string ImageFilePattern();

// The decoder number of an extension given with its dot, case ignored, or -1
// when it is not in the table.
int GetImageFormat(const std::string& extension);

// The position in the extension table of the extension that name ends in
// (case ignored), or -1. Every table entry starts with a dot and holds no
// other, so a name ends in at most one of them: the text from its last dot.
int ImageExtensionIndexOf(const std::string& name);

#pragma once
// The tray's two icons, running and paused, at the size the notification
// area shows small icons at one DPI. The icon files carry an image for each
// of the usual sizes, so the one picked is drawn for that size rather than
// scaled from another.

#include <windows.h>

class TrayIcons {
public:
    TrayIcons() = default;
    ~TrayIcons() { release(); }
    TrayIcons(const TrayIcons&) = delete;
    TrayIcons& operator=(const TrayIcons&) = delete;

    // Loads both icons for a DPI. Icons already loaded for another DPI are
    // kept until the new ones are there, and are given back as the previous
    // pair for the caller to destroy once nothing shows them any more; false
    // when the new ones could not be loaded, and the old ones stay.
    struct Pair {
        HICON normal = nullptr;
        HICON paused = nullptr;
    };
    bool load(UINT dpi, Pair& previous);

    HICON normal() const { return icons_.normal; }
    HICON paused() const { return icons_.paused; }
    UINT dpi() const { return dpi_; }

    static void destroy(const Pair& pair);

private:
    void release();

    Pair icons_;
    UINT dpi_ = 0;
};

#pragma once
// The binding tables of the settings pages that are mostly controls bound to
// settings: basic, resize, image processing, hotkeys, panic change, start-up,
// shutdown and slideshow.

#include <functional>

#include "core/settings_window/PageBinding.h"

PageTable BasicPage();
PageTable ResizePage();
PageTable ImageProcessingPage();
// reregister runs after the new hotkeys were stored.
PageTable HotKeyPage(std::function<void()> reregister);
PageTable PanicPage();
PageTable StartupPage();
PageTable ShutdownPage();
PageTable SlideshowPage();

#pragma once
// The binding tables of the settings pages that are mostly controls bound to
// settings: basic, settings 2 and 3, resize, image processing, hotkeys, panic
// change, start-up, shutdown and slideshow; and the fields of the timed-change
// editor. The lists of settings 2 and 3 are kept by their pages' models.
//
// Each table names its dialog template and its controls by the resource ids,
// which belong to the Windows front end; the tables themselves are portable
// and are also built natively, where they are tested over a stand-in for the
// controls.

#include <functional>

#include "core/settings_window/PageBinding.h"

struct TimedChange;

PageTable BasicPage();
// The single-instance switch, the program and the sound after a change, and
// the screen-saver and excluded-program conditions.
PageTable Settings2Page();
// The CPU condition, transparent icon labels and the timed-change switch.
PageTable Settings3Page();
// The resampling method, the tiles' base point, and what several monitors
// show.
PageTable ResizePage();
PageTable ImageProcessingPage();
// reregister runs after the new hotkeys were stored.
PageTable HotKeyPage(std::function<void()> reregister);
PageTable PanicPage();
PageTable StartupPage();
PageTable ShutdownPage();
PageTable SlideshowPage();
// The interface's language; the rest of the information page is its own.
PageTable InformationPageTable();

// The timed-change editor: when it runs and what it changes to. Its numbers
// are checked whether or not their boxes are enabled.
PageTable TimedChangeEditor();
// The editor as it opens: every number 0, no file, every hour, automatic.
void StartTimedChangeEditor(const PageTable& editor, ControlSurface& controls);
// OK in the editor: false, with the range message shown, while a number is
// refused; otherwise the entry the fields describe.
bool FinishTimedChangeEditor(const PageTable& editor, ControlSurface& controls, TimedChange& entry);

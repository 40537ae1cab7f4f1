#pragma once
// Desktop icon labels without a background box, so the wallpaper shows
// behind them.

// Finds the desktop's icon list and sets its text background to none, then
// has it repaint. Does nothing under a shell without those windows.
void MakeIconTextTransparent();

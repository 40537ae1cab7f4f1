#pragma once
// Makes the wallpaper canvas a DIB section from now on.
void UseDibSectionCanvas();

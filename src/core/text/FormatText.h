#pragma once
// Puts values into a text of the interface: %1 to %9 take the values in the
// order given, %% is a percent sign. A number with no value stands for
// nothing; any other % stays as it is.

#include <string>
#include <vector>

std::string FormatText(const std::string& pattern, const std::vector<std::string>& values);

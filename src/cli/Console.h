#pragma once
// The command line and the standard streams in UTF-8 on every platform.
// Windows hands a program its arguments as UTF-16 and its narrow arguments
// in the ANSI code page, which cannot spell most names; there the arguments
// are taken from the wide command line, and text for a console goes out
// through the wide console function. Elsewhere the arguments and the output
// are the bytes as given.

#include <cstdio>
#include <string>
#include <vector>

std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Sets the streams up for WriteText: no line-end translation on Windows.
void PrepareStandardStreams();

// Writes UTF-8 text to stdout or stderr. False when it could not be written.
bool WriteText(std::FILE* stream, const std::string& text);

#include "core/services/ShowMessage.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/ports/Messages.h"
#include "core/ports/Ports.h"

std::string cutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Continuation bytes are 10xxxxxx: step back to the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void ShowMessage(const Ports& ports, const char* format, ...) {
    if (!ports.messages) return;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (needed > 0) {
        std::vector<char> buf(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        text.assign(buf.data(), static_cast<std::size_t>(needed));
    }
    va_end(again);
    ports.messages->show(cutUtf8(text, 511));
}

std::string DisplayText(const Ports& ports, const std::string& ansi) {
    return ports.messages ? ports.messages->displayText(ansi) : ansi;
}

std::string GetLastErrorText(const Ports& ports) { return ports.messages ? ports.messages->lastErrorText() : std::string(); }

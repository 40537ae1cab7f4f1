/*
 * Shows message boxes and turns string-table entries and system error codes into UTF-8, with
 * UTF-16 used for the Windows calls.
 */
#include "win32/platform/Win32Messages.h"

#include "win32/platform/ResourceLanguage.h"
#include "win32/platform/UiTexts.h"
#include "win32/platform/Win32Text.h"

void Win32Messages::show(const std::string& text) {
    MessageBoxW(nullptr, WideFromUtf8(text).c_str(), UiTextW(UiText::ProgramName).c_str(), MB_OK);
}

std::string Win32Messages::text(UiText id) { return Utf8FromWide(LoadTextIn(ResourceIdOf(id))); }

const Ports& MessageBoxPorts() {
    static Win32Messages messages;
    // Only the address of messages is kept here, so it is declared first and outlives ports.
    static Ports ports = [] {
        Ports p;
        p.messages = &messages;
        return p;
    }();
    return ports;
}

std::string Win32Messages::lastErrorText() { return SystemErrorText(GetLastError()); }

std::string SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the text and stores its pointer in buffer, hence the cast and the
    // LocalFree; no arguments are passed, so inserts such as %1 must be ignored.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                   reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (n > 0 && buffer) text = Utf8FromWide(std::wstring(buffer, n));
    if (buffer) LocalFree(buffer);
    return text;
}

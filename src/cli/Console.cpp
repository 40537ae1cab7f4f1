/*
 * Keeps text in UTF-8 on its way between the system and the program. On Windows the arguments come
 * from the wide command line, and output takes one of two routes: a console gets UTF-16 through
 * WriteConsoleW, while a file or pipe gets the bytes unchanged. PrepareStandardStreams has to run
 * before the first write, or the C runtime would turn each LF of redirected output into CR LF. On
 * other systems the bytes pass straight through.
 */
#include "cli/Console.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace {

std::string utf8FromWide(const wchar_t* text, int length) {
    // An empty argument ends here, because WideCharToMultiByte treats a length of 0 as an error.
    if (length <= 0) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
    return out;
}

// The console behind stream, or nullptr when it goes to a file or a pipe.
HANDLE consoleOf(std::FILE* stream) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which is what tells them from a console.
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? h : nullptr;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return args;
    for (int i = 0; i < count; ++i) args.push_back(utf8FromWide(wide[i], static_cast<int>(wcslen(wide[i]))));
    LocalFree(wide);
    return args;
}

void PrepareStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool WriteText(std::FILE* stream, const std::string& text) {
    if (text.empty()) return std::fflush(stream) == 0;
    if (HANDLE console = consoleOf(stream)) {
        // The console call bypasses the stream's buffer, so bytes still waiting there must go out
        // first to keep the order.
        std::fflush(stream);
        const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        if (n <= 0) return false;
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
        // A console takes its line ends as CR LF.
        std::wstring lines;
        for (wchar_t c : wide) {
            if (c == L'\n') lines += L'\r';
            lines += c;
        }
        DWORD written = 0;
        // Both counts are in UTF-16 units after the CRs went in: "a\nb" is 3 units in wide but 4
        // in lines.
        return WriteConsoleW(console, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
               written == lines.size();
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void PrepareStandardStreams() {}

bool WriteText(std::FILE* stream, const std::string& text) {
    // Flushing at once lets a full disk show up in the result rather than at exit.
    return (text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size()) &&
           std::fflush(stream) == 0;
}

#endif

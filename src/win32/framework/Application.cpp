/*
 * Hands the thread's messages to their window procedures one by one, and cuts the executable's
 * path down to its folder.
 */
#include "win32/framework/Application.h"

#include <vector>

#include "win32/platform/Win32Text.h"

namespace app_framework {

int RunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return 1;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

std::string ExeFolder() {
    // Grows the buffer until the whole path fits; a cut path would name
    // another folder.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return std::string();
        // A path that was cut fills the whole buffer, so only a smaller count means that it
        // fitted.
        if (n < buf.size()) {
            std::wstring path(buf.data(), n);
            const std::wstring::size_type slash = path.find_last_of(L"\\/");
            // The + 1 keeps the backslash: "C:\App\a.exe" has its last one at 6, so 7 characters
            // stay.
            return Utf8FromWide(path.substr(0, slash + 1));
        }
        buf.resize(buf.size() * 2);
    }
}

}  // namespace app_framework

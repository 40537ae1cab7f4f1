#pragma once
// Helper programs of the tests, found beside the test program and ended on
// every path out of a test.

#include <windows.h>

#include <string>

#include "win32/platform/Win32Text.h"

// The full path, in UTF-8, of a file in the test program's own folder.
inline std::string BesideTestProgram(const std::string& fileName) {
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return fileName;
    std::string path = Utf8FromWide(std::wstring(self, n));
    std::string::size_type slash = path.find_last_of("\\/");
    return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + fileName;
}

// A started helper process; the destructor ends it if it still runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { end(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program (UTF-8) with the given arguments; the handles marked
    // inheritable are passed on. False when it cannot be started.
    bool start(const std::string& program, const std::string& arguments) {
        end();
        const std::wstring file = WideFromUtf8(program);
        std::wstring commandLine = L"\"" + file + L"\" " + WideFromUtf8(arguments);
        STARTUPINFOW startup;
        ZeroMemory(&startup, sizeof startup);
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info;
        ZeroMemory(&info, sizeof info);
        if (!CreateProcessW(file.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &info))
            return false;
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        return true;
    }

    HANDLE handle() const { return process_; }

    // Waits for the helper to end by itself and returns its exit code, or
    // DWORD(-1) when there is none.
    DWORD wait() {
        if (!process_) return static_cast<DWORD>(-1);
        WaitForSingleObject(process_, INFINITE);
        DWORD code = static_cast<DWORD>(-1);
        GetExitCodeProcess(process_, &code);
        CloseHandle(process_);
        process_ = nullptr;
        return code;
    }

    // Ends the helper and waits until it is gone.
    void end() {
        if (!process_) return;
        TerminateProcess(process_, 1);
        wait();
    }

private:
    HANDLE process_ = nullptr;
};

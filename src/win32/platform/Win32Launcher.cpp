#include "win32/platform/Win32Launcher.h"

#include <shellapi.h>

#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32Text.h"

Win32Launcher::~Win32Launcher() { closeDevice(); }

bool Win32Launcher::launch(const std::string& program, const std::string& arguments,
                           const std::string& workingFolder) {
    // The program and its arguments go to the shell as separate values; an
    // empty folder lets the shell use the current one.
    const std::wstring file = WideFromUtf8(program), parameters = WideFromUtf8(arguments),
                       folder = WideFromUtf8(workingFolder);
    HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                                     folder.empty() ? nullptr : folder.c_str(), SW_SHOW);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

namespace {

std::string mciErrorText(MCIERROR error) {
    wchar_t text[128] = {};
    if (!mciGetErrorStringW(error, text, 128)) return "MCI error " + std::to_string(error);
    return Utf8FromWide(text);
}

}  // namespace

std::string Win32Launcher::playSound(const std::string& file) {
    // One sound at a time: the previous one's device is closed before the
    // next is opened, so changes in quick succession do not pile devices up.
    closeDevice();
    // The sound's own path, long ones in the form the system takes them in.
    const std::wstring element = SystemPath(file);
    MCI_OPEN_PARMSW open = {};
    open.lpstrDeviceType = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(MCI_DEVTYPE_WAVEFORM_AUDIO));
    open.lpstrElementName = element.c_str();
    MCIERROR error = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_WAIT,
                                     reinterpret_cast<DWORD_PTR>(&open));
    if (error) return mciErrorText(error);
    device_ = open.wDeviceID;

    MCI_PLAY_PARMS play = {};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(notify_);
    play.dwFrom = 0;
    error = mciSendCommandW(device_, MCI_PLAY, MCI_NOTIFY | MCI_FROM, reinterpret_cast<DWORD_PTR>(&play));
    if (error) {
        closeDevice();
        return mciErrorText(error);
    }
    return std::string();
}

void Win32Launcher::soundFinished(MCIDEVICEID device) {
    if (device != 0 && device == device_) closeDevice();
}

void Win32Launcher::closeDevice() {
    if (device_ == 0) return;
    mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, 0);
    device_ = 0;
}

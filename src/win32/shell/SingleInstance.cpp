/*
 * Holds the named mutex from construction to destruction, if it could be had.
 */
#include "win32/shell/SingleInstance.h"

SingleInstanceMutex::SingleInstanceMutex() {
    handle_ = CreateMutexW(nullptr, FALSE, L"Tessaly Corvella Mutex Unique String!!!");
    if (!handle_) return;
    const DWORD wait = WaitForSingleObject(handle_, 0);
    owned_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

SingleInstanceMutex::~SingleInstanceMutex() {
    if (!handle_) return;
    // Only an owner may release a mutex; the handle is closed either way.
    if (owned_) ReleaseMutex(handle_);
    CloseHandle(handle_);
}

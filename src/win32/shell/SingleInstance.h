#pragma once
// The named mutex that tells one running copy of the program from another.

#include <windows.h>

class SingleInstanceMutex {
public:
    // Creates (or opens) the mutex and tries to own it without waiting.
    SingleInstanceMutex();
    ~SingleInstanceMutex();
    SingleInstanceMutex(const SingleInstanceMutex&) = delete;
    SingleInstanceMutex& operator=(const SingleInstanceMutex&) = delete;

    // True when no other copy held it: the wait succeeded, or the copy that
    // held it ended without releasing it.
    bool owned() const { return owned_; }

private:
    HANDLE handle_ = nullptr;
    bool owned_ = false;
};

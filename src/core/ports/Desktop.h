#pragma once
// The desktop and the system folders that go with it.

#include <string>

class Desktop {
public:
    virtual ~Desktop() = default;

    // The system's temporary folder, ending in a separator.
    virtual std::string tempFolder() = 0;
};

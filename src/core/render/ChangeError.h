#pragma once
// A failure inside a wallpaper change, carrying the message text the user is
// shown (UTF-8).

#include <stdexcept>
#include <string>

class ChangeError : public std::runtime_error {
public:
    explicit ChangeError(const std::string& message) : std::runtime_error(message) {}
};

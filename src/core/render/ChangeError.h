#pragma once
// A failure inside a wallpaper change, naming the text the user is shown and
// the values that go into it. The words are looked up where the failure is
// reported (TextOf), in the interface's language of that moment; what()
// gives the name and values, as the command-line tool prints them.

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/UiText.h"

class ChangeError : public std::runtime_error {
public:
    explicit ChangeError(UiText id, std::vector<std::string> values = {});

    UiText id() const { return id_; }
    const std::vector<std::string>& values() const { return values_; }

private:
    UiText id_;
    std::vector<std::string> values_;
};

// The failure of one picture of several composed in one change, with the
// picture's file: the change names that file rather than its first
// picture's. The cause is the failure itself, a ChangeError or another
// exception; what() gives the cause's what().
class PictureFailure : public std::runtime_error {
public:
    PictureFailure(std::string path, std::exception_ptr cause);

    const std::string& path() const { return path_; }
    const std::exception_ptr& cause() const { return cause_; }

private:
    std::string path_;
    std::exception_ptr cause_;
};

struct Ports;
// The failure's text in the interface's language.
std::string TextOf(const Ports& ports, const ChangeError& error);

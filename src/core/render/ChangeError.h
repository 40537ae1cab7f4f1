#pragma once
// A failure inside a wallpaper change, naming the text the user is shown and
// the values that go into it. The words are looked up where the failure is
// reported (TextOf), in the interface's language of that moment; what()
// gives the name and values, as the command-line tool prints them.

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

struct Ports;
// The failure's text in the interface's language.
std::string TextOf(const Ports& ports, const ChangeError& error);

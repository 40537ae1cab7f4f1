/*
 * Words the exception's what() without any ports, then looks the same name and values up through
 * real ports when reporting.
 */
#include "core/render/ChangeError.h"

#include "core/ports/Ports.h"
#include "core/services/ShowMessage.h"

ChangeError::ChangeError(UiText id, std::vector<std::string> values)
    : std::runtime_error(TextOf(Ports{}, id, values)), id_(id), values_(std::move(values)) {}

std::string TextOf(const Ports& ports, const ChangeError& error) { return TextOf(ports, error.id(), error.values()); }

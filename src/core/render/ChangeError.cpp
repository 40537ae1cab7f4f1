/*
 * Builds exceptions whose what() is fixed when they are made, while the parts needed to word the
 * failure later travel along with it.
 */
#include "core/render/ChangeError.h"

#include "core/ports/Ports.h"
#include "core/services/ShowMessage.h"

// The base class is initialised before the members, so values is still whole when the text is made
// and is moved from afterwards.
ChangeError::ChangeError(UiText id, std::vector<std::string> values)
    : std::runtime_error(TextOf(Ports{}, id, values)), id_(id), values_(std::move(values)) {}

std::string TextOf(const Ports& ports, const ChangeError& error) { return TextOf(ports, error.id(), error.values()); }

namespace {

std::string whatOf(const std::exception_ptr& cause) {
    try {
        if (cause) std::rethrow_exception(cause);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown failure";
}

}  // namespace

PictureFailure::PictureFailure(std::string path, std::exception_ptr cause)
    : std::runtime_error(whatOf(cause)), path_(std::move(path)), cause_(std::move(cause)) {}

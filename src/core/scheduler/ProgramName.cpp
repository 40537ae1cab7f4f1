#include "core/scheduler/ProgramName.h"

#include "core/text/Utf8Text.h"

std::string ProgramFileName(const std::string& path) {
    const std::size_t lastSeparator = path.find_last_of("\\/");
    return lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1);
}

bool SameProgramName(const std::string& entry, const std::string& processName) {
    // An entry that ends in a separator names a folder, not a program, and a
    // process still starting or already ending may be listed without a name:
    // neither may match the other.
    const std::string wanted = ProgramFileName(entry);
    if (wanted.empty()) return false;
    return utf8_text::equalIgnoringCase(ProgramFileName(processName), wanted);
}

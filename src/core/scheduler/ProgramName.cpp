#include "core/scheduler/ProgramName.h"

#include "core/text/Mbcs.h"

std::string ProgramFileName(const std::string& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t length = mbcs::charLength(path, i);
        if (length == 1 && (path[i] == '\\' || path[i] == '/')) start = i + 1;
        i += length;
    }
    return path.substr(start);
}

bool SameProgramName(const std::string& entry, const std::string& processName) {
    // An entry that ends in a separator names a folder, not a program, and a
    // process still starting or already ending may be listed without a name:
    // neither may match the other.
    const std::string wanted = ProgramFileName(entry);
    if (wanted.empty()) return false;
    return mbcs::toLower(ProgramFileName(processName)) == mbcs::toLower(wanted);
}

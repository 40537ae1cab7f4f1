#include "win32/platform/PerfDataProcesses.h"

#include <windows.h>
#include <winperf.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/text/Mbcs.h"
#include "win32/platform/Win32Text.h"

namespace {

// Longest instance name taken, in characters, and the most bytes its ANSI
// form may take.
const std::size_t kMaxName = 260;
const std::size_t kMaxIndexText = 128;

// Copies a T found at offset, when it lies wholly inside the buffer. The
// buffer's bytes need not be aligned for T.
template <typename T>
bool readAt(const unsigned char* data, std::size_t size, std::size_t offset, T& out) {
    if (offset > size || sizeof(T) > size - offset) return false;
    std::memcpy(&out, data + offset, sizeof(T));
    return true;
}

// base + step when the sum stays inside the buffer; written so that a step
// near 4 GiB cannot wrap a 32-bit size_t. base must not exceed size.
bool stepInside(std::size_t size, std::size_t base, DWORD step, std::size_t& out) {
    if (step > size - base) return false;
    out = base + step;
    return true;
}

// The ANSI name of the instance at instance with ".exe" added, or an empty
// string when the name lies outside the buffer, is empty, is longer than
// kMaxName characters or cannot be converted.
std::string InstanceFileName(const unsigned char* data, std::size_t size, std::size_t instance) {
    DWORD nameOffset = 0, nameLength = 0;
    readAt(data, size, instance + offsetof(PERF_INSTANCE_DEFINITION, NameOffset), nameOffset);
    readAt(data, size, instance + offsetof(PERF_INSTANCE_DEFINITION, NameLength), nameLength);
    std::size_t namePos = 0;
    if (!stepInside(size, instance, nameOffset, namePos) || nameLength > size - namePos) return std::string();

    // NameLength counts bytes, the terminating null included; a name that
    // fills its field without a null is taken whole.
    std::wstring name;
    for (std::size_t i = 0; i + 1 < nameLength; i += 2) {
        WCHAR c;
        std::memcpy(&c, data + namePos + i, sizeof c);
        if (c == 0) break;
        if (name.size() == kMaxName) return std::string();
        name.push_back(c);
    }
    if (name.empty()) return std::string();

    const std::string ansi = CodePageFromWide(name, CP_ACP);
    if (ansi.empty() || ansi.size() > kMaxName) return std::string();
    return ansi + ".exe";
}

// The file-name part of the entry's full path: what follows its last
// backslash, found by walking characters so that a double-byte character
// whose second byte is 0x5C is not taken for one.
std::string EntryFileName(const std::string& entry) {
    std::vector<char> full(MAX_PATH);
    DWORD n = GetFullPathNameA(entry.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n + 1);
        n = GetFullPathNameA(entry.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    const std::string path = n > 0 && n < full.size() ? std::string(full.data(), n) : entry;
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t len = mbcs::charLength(path, i);
        if (len == 1 && path[i] == '\\') start = i + 1;
        i += len;
    }
    return path.substr(start);
}

}  // namespace

std::string ProcessObjectIndex(const char* counters, std::size_t size) {
    std::string previous, index;
    std::size_t i = 0;
    while (i < size) {
        std::size_t end = i;
        while (end < size && counters[end] != '\0') ++end;
        if (end == i) break;
        std::string text(counters + i, end - i);
        if (!previous.empty() && lstrcmpiA(text.c_str(), "process") == 0)
            index = previous.substr(0, kMaxIndexText);
        previous.swap(text);
        i = end + 1;
    }
    return index;
}

bool PerfDataHasProcess(const void* buffer, std::size_t size, const std::string& entry) {
    const unsigned char* data = static_cast<const unsigned char*>(buffer);
    static const WCHAR kSignature[4] = {L'P', L'E', L'R', L'F'};
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;

    DWORD headerLength = 0, objectCount = 0;
    if (!readAt(data, size, offsetof(PERF_DATA_BLOCK, HeaderLength), headerLength) ||
        !readAt(data, size, offsetof(PERF_DATA_BLOCK, NumObjectTypes), objectCount) || objectCount == 0)
        return false;

    // The object's header must lie wholly inside the buffer; its fields are
    // then read without further checks.
    const std::size_t object = headerLength;
    if (object > size || sizeof(PERF_OBJECT_TYPE) > size - object) return false;
    DWORD definitionLength = 0;
    LONG instanceCount = 0;
    readAt(data, size, object + offsetof(PERF_OBJECT_TYPE, DefinitionLength), definitionLength);
    readAt(data, size, object + offsetof(PERF_OBJECT_TYPE, NumInstances), instanceCount);
    std::size_t instance = 0;
    if (!stepInside(size, object, definitionLength, instance)) return false;

    const std::string wanted = mbcs::toLower(EntryFileName(entry));
    if (wanted.empty()) return false;

    // An object without instances says PERF_NO_INSTANCES (-1), which the
    // signed count turns into no turn of the loop.
    for (LONG i = 0; i < instanceCount; ++i) {
        if (sizeof(PERF_INSTANCE_DEFINITION) > size - instance) return false;
        DWORD byteLength = 0;
        readAt(data, size, instance + offsetof(PERF_INSTANCE_DEFINITION, ByteLength), byteLength);
        // An instance shorter than its own header would let the walk stand
        // still or go back.
        if (byteLength < sizeof(PERF_INSTANCE_DEFINITION)) return false;

        const std::string name = InstanceFileName(data, size, instance);
        if (!name.empty() && mbcs::toLower(name) == wanted) return true;

        // The instance's counters follow it; their block starts with its own
        // length, which likewise must at least cover that length.
        std::size_t counters = 0;
        DWORD countersLength = 0;
        if (!stepInside(size, instance, byteLength, counters) || !readAt(data, size, counters, countersLength) ||
            countersLength < sizeof(PERF_COUNTER_BLOCK) || !stepInside(size, counters, countersLength, instance))
            return false;
    }
    return false;
}

#!/usr/bin/env python3
"""Checks the zip files that scripts/package.sh makes, as a Windows user
would receive them.

    scripts/check-package.py dist/corvella-VERSION-win64.zip [...]

The name of each zip says what must be inside: the version, and win64 or
win32 for the processor. The zip holds exactly the folder corvella with
corvel.exe, sample.ini, readme-en.txt and readme-ja.txt. The program must be
built for that processor, as a windowed program, import nothing but DLLs
that every Windows has, and carry the version of the name in its version
resource: in the numbers and in the texts of every language. The text files
must have Windows line ends; the readmes are UTF-8 with a byte order mark,
which Notepad needs on the older systems to read them as UTF-8, and name the
version; the settings file is plain ASCII, since the program reads it in the
system's code page.

Prints one line per zip checked, or every fault found and exits with 1.
"""

import re
import struct
import sys
import zipfile

FOLDER = "corvella/"
FILES = ["corvel.exe", "sample.ini", "readme-en.txt", "readme-ja.txt"]
MACHINES = {"win64": 0x8664, "win32": 0x014C}
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
# The DLLs of every Windows the program runs on; the static link leaves no
# other. The same list guards the test builds in scripts/test.sh.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "shlwapi.dll",
    "ole32.dll", "version.dll", "winmm.dll", "msvcrt.dll", "comctl32.dll", "comdlg32.dll",
}
RT_VERSION = 16
NAME = re.compile(r"corvella-(?P<version>[0-9]+(?:\.[0-9]+){0,3})-(?P<arch>win64|win32)\.zip")
BOM = b"\xef\xbb\xbf"


class PeImage:
    """The parts of a PE file the checks read: the machine, the subsystem,
    the imported DLLs and the version resource."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an executable (no MZ header)")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        coff = pe + 4
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, coff)
        optional = coff + 20
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic == 0x10B:
            directories = optional + 96
        elif magic == 0x20B:
            directories = optional + 112
        else:
            raise ValueError("unknown optional header 0x%x" % magic)
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            virtual_size, address, raw_size, raw_offset = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            self.sections.append((address, max(virtual_size, raw_size), raw_offset, raw_size))

    def offset(self, rva):
        for address, size, raw_offset, raw_size in self.sections:
            if address <= rva < address + size:
                if rva - address >= raw_size:
                    raise ValueError("RVA 0x%x lies outside the file" % rva)
                return raw_offset + rva - address
        raise ValueError("RVA 0x%x lies in no section" % rva)

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imported_dlls(self):
        rva, _ = self.directories[1]
        dlls = []
        at = self.offset(rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, at)
            if not (lookup or name or thunks):
                return dlls
            dlls.append(self.c_string(name))
            at += 20

    def resource(self, type_id):
        """The bytes of the first resource of a type (any name, any language)."""
        root_rva, _ = self.directories[2]
        if not root_rva:
            return None
        root = self.offset(root_rva)

        def first_entry(directory, wanted=None):
            named, ids = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                if wanted is None or (not name & 0x80000000 and name == wanted):
                    return target
            return None

        target = first_entry(root, type_id)
        while target is not None and target & 0x80000000:
            target = first_entry(root + (target & 0x7FFFFFFF))
        if target is None:
            return None
        data_rva, size = struct.unpack_from("<II", self.data, root + target)
        start = self.offset(data_rva)
        return self.data[start:start + size]


def version_blocks(block):
    """A node of a version resource: (key, value bytes, value is text, children)."""
    length, value_length, value_type = struct.unpack_from("<HHH", block, 0)
    end = 6
    while block[end:end + 2] != b"\0\0":
        end += 2
    key = block[6:end].decode("utf-16-le")
    at = (end + 2 + 3) & ~3
    size = value_length * 2 if value_type == 1 else value_length
    value = block[at:at + size]
    at = (at + size + 3) & ~3
    children = []
    while at < length:
        child_length = struct.unpack_from("<H", block, at)[0]
        if child_length == 0:
            break
        children.append(version_blocks(block[at:at + child_length]))
        at = (at + child_length + 3) & ~3
    return key, value, value_type == 1, children


def read_version(resource):
    """The version numbers and the version texts of each language."""
    key, value, _, children = version_blocks(resource)
    if key != "VS_VERSION_INFO" or len(value) < 52:
        raise ValueError("the version resource does not start with VS_VERSION_INFO and its numbers")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", value, 0)
    if signature != 0xFEEF04BD:
        raise ValueError("the version numbers lack their signature")

    def four(ms, ls):
        return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    texts = {}
    for child_key, _, _, tables in children:
        if child_key != "StringFileInfo":
            continue
        for language, _, _, strings in tables:
            texts[language] = {
                name: text.decode("utf-16-le").rstrip("\0") for name, text, _, _ in strings
            }
    return four(file_ms, file_ls), four(product_ms, product_ls), texts


def check_text(name, data, faults):
    # With every CR LF taken out, a CR or LF left over is a line end of
    # another system.
    rest = data.replace(b"\r\n", b"")
    if b"\n" in rest or b"\r" in rest:
        faults.append("%s: some lines do not end in CR LF" % name)
    if not data.endswith(b"\r\n"):
        faults.append("%s: the last line does not end in CR LF" % name)


def check_zip(path):
    faults = []
    match = NAME.fullmatch(path.replace("\\", "/").rsplit("/", 1)[-1])
    if not match:
        return ["%s: the name is not corvella-VERSION-win64.zip or -win32.zip" % path]
    version, arch = match.group("version"), match.group("arch")
    parts = version.split(".")
    four = ".".join(parts + ["0"] * (4 - len(parts)))

    with zipfile.ZipFile(path) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        expected = [FOLDER + f for f in FILES]
        if sorted(names) != sorted(expected):
            faults.append("holds %s, not %s" % (sorted(names), sorted(expected)))
        contents = {n[len(FOLDER):]: archive.read(n) for n in names if n in expected}

    exe = contents.get("corvel.exe")
    if exe is not None:
        try:
            image = PeImage(exe)
            if image.machine != MACHINES[arch]:
                faults.append("corvel.exe is built for machine 0x%x, not the %s one (0x%x)"
                              % (image.machine, arch, MACHINES[arch]))
            if image.subsystem != IMAGE_SUBSYSTEM_WINDOWS_GUI:
                faults.append("corvel.exe is not a windowed program (subsystem %d)" % image.subsystem)
            foreign = [d for d in image.imported_dlls() if d.lower() not in SYSTEM_DLLS]
            if foreign:
                faults.append("corvel.exe imports DLLs that Windows does not ship: %s" % ", ".join(foreign))
            resource = image.resource(RT_VERSION)
            if resource is None:
                faults.append("corvel.exe has no version resource")
            else:
                file_version, product_version, texts = read_version(resource)
                for what, found in (("file version", file_version), ("product version", product_version)):
                    if found != four:
                        faults.append("corvel.exe's %s is %s, the zip's name says %s" % (what, found, four))
                if not texts:
                    faults.append("corvel.exe's version resource has no texts")
                for language, strings in sorted(texts.items()):
                    for key in ("FileVersion", "ProductVersion"):
                        if strings.get(key) != four:
                            faults.append("corvel.exe's %s in %s is %r, the zip's name says %s"
                                          % (key, language, strings.get(key), four))
        except (ValueError, struct.error, IndexError, UnicodeDecodeError) as e:
            faults.append("corvel.exe cannot be read: %s" % e)

    for readme in ("readme-en.txt", "readme-ja.txt"):
        data = contents.get(readme)
        if data is None:
            continue
        check_text(readme, data, faults)
        if not data.startswith(BOM):
            faults.append("%s does not start with the UTF-8 byte order mark" % readme)
        try:
            text = data[len(BOM):].decode("utf-8")
        except UnicodeDecodeError as e:
            faults.append("%s is not UTF-8: %s" % (readme, e))
            continue
        if not re.search(r"^(Version|バージョン) %s\r$" % re.escape(version), text, re.M):
            faults.append("%s has no line that gives the version %s" % (readme, version))
        for zip_name in ("corvella-%s-win64.zip" % version, "corvella-%s-win32.zip" % version):
            if zip_name not in text:
                faults.append("%s does not name %s" % (readme, zip_name))
        if "@VERSION@" in text:
            faults.append("%s still holds the placeholder @VERSION@" % readme)
    ja = contents.get("readme-ja.txt")
    if ja is not None and not re.search("[\u3040-\u30ff]", ja.decode("utf-8", "replace")):
        faults.append("readme-ja.txt holds no Japanese text")

    ini = contents.get("sample.ini")
    if ini is not None:
        check_text("sample.ini", ini, faults)
        if any(b > 0x7F for b in ini):
            faults.append("sample.ini is not plain ASCII")
        if b"\r\n[FilePath]\r\n0=" not in ini:
            faults.append("sample.ini names no folder under [FilePath]")

    return ["%s: %s" % (path, f) for f in faults]


def main(paths):
    if not paths:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    faults = []
    for path in paths:
        found = check_zip(path)
        faults += found
        if not found:
            print("check-package: %s is complete" % path)
    for fault in faults:
        print("check-package: %s" % fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#pragma once
// Names as files of earlier versions spell them, in code page 932
// (Shift-JIS), beside their UTF-8, and the reading of code page 932 for a
// test's length.
//
// The reading is installed by the test itself, so that the same expectations
// hold on both builds: natively the platform's own decoder (UseSystemCodePage,
// the C library's CP932), on Windows the system's conversion from code page
// 932, whatever the locale's ANSI code page is (1252 in Wine's default
// prefix).

#include <string>

#include "core/ports/SystemPorts.h"
#include "core/text/StoredText.h"
#ifdef _WIN32
#include "win32/platform/Win32Text.h"
#endif

namespace legacy_text {

// C:\写真\旅行
const std::string kPhotosSjis = "C:\\\x8E\xCA\x90\x5E\\\x97\xB7\x8D\x73";
const std::string kPhotosUtf8 = "C:\\写真\\旅行";
// D:\表\ソフト: the second byte of 表 (0x95 0x5C) and of ソ (0x83 0x5C) is a
// backslash.
const std::string kTableSjis = "D:\\\x95\x5C\\\x83\x5C\x83\x74\x83\x67";
const std::string kTableUtf8 = "D:\\表\\ソフト";

class Cp932Reading {
public:
    Cp932Reading() : previous_(stored_text::InstalledLegacyDecoder()) {
#ifdef _WIN32
        stored_text::SetLegacyDecoder([](const std::string& bytes) { return Utf8FromWide(WideFromCodePage(bytes, 932)); });
#else
        UseSystemCodePage();
#endif
    }
    ~Cp932Reading() { stored_text::SetLegacyDecoder(previous_); }
    Cp932Reading(const Cp932Reading&) = delete;
    Cp932Reading& operator=(const Cp932Reading&) = delete;

private:
    stored_text::LegacyDecoder previous_;
};

}  // namespace legacy_text

#pragma once
// The list file: a list of folder paths kept outside the settings file, one
// path per line, every line ended by CR LF. It is written as UTF-8 without a
// byte-order mark; a file of earlier versions, in the legacy code page of the
// system, is read in that code page (stored_text::Utf8FromFile).

#include <string>
#include <vector>

namespace list_file {

// Splits the bytes of a list file into its lines, as UTF-8 text (a
// byte-order mark dropped, a file that is not UTF-8 converted from the
// legacy code page as a whole), each line one item taken as it stands: no
// trimming, an empty line gives an empty item. A line ends at
// LF, at CR LF, or at a CR alone, so that no item ever holds a line break
// that the settings file would take for the end of its value. The end of the
// bytes ends the last line, with or without a line end.
//
// A NUL byte anywhere refuses the whole file: a list file is text, and a file
// with NULs in it is most likely another kind of file chosen by mistake (a
// UTF-16 text, say), whose pieces would only make a list of wrong paths.
// False then, and items is left as it was.
bool parse(const std::string& bytes, std::vector<std::string>& items);

// Whether an item can be written as one line and read back the same: it holds
// no CR, LF or NUL.
bool fitsOnOneLine(const std::string& item);

// The bytes of a list file holding items (UTF-8 text, written as it is):
// each item followed by CR LF. An empty list gives no bytes.
std::string serialise(const std::vector<std::string>& items);

}  // namespace list_file

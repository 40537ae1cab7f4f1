/*
 * Turns a text id and its values into one message and hands it to the messages port, which may be
 * null. ShowMessage builds on TextOf and ShowSystemText, so both kinds of message pass through the
 * same cut.
 */
#include "core/services/ShowMessage.h"

#include "core/ports/Messages.h"
#include "core/ports/Ports.h"
#include "core/text/FormatText.h"
#include "core/text/Utf8Text.h"

std::string cutUtf8(const std::string& text, std::size_t maxBytes) { return utf8_text::cutToBytes(text, maxBytes); }

std::string TextOf(const Ports& ports, UiText id, const std::vector<std::string>& values) {
    const std::string pattern = ports.messages ? ports.messages->text(id) : std::string();
    if (!pattern.empty()) return FormatText(pattern, values);
    std::string text = UiTextName(id);
    // Values a and b after the name X give "X: a | b"; without values the name stands alone.
    for (std::size_t k = 0; k < values.size(); ++k) text += (k == 0 ? ": " : " | ") + values[k];
    return text;
}

void ShowMessage(const Ports& ports, UiText id, const std::vector<std::string>& values) {
    if (ports.messages) ShowSystemText(ports, TextOf(ports, id, values));
}

void ShowSystemText(const Ports& ports, const std::string& text) {
    if (ports.messages) ports.messages->show(cutUtf8(text, 511));
}

std::string GetLastErrorText(const Ports& ports) { return ports.messages ? ports.messages->lastErrorText() : std::string(); }

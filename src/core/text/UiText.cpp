/*
 * Looks a text's name up in an array built from the same list as the enum, so the positions match;
 * a value outside it gives "?".
 */
#include "core/text/UiText.h"

#include <cstddef>

const char* UiTextName(UiText text) {
    static const char* const names[] = {
#define CORVELLA_UI_TEXT_NAME(name) #name,
        CORVELLA_UI_TEXTS(CORVELLA_UI_TEXT_NAME)
#undef CORVELLA_UI_TEXT_NAME
    };
    const auto k = static_cast<std::size_t>(text);
    return k < sizeof names / sizeof names[0] ? names[k] : "?";
}

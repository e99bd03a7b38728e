/*
 * Turns option words into enum values by exact, case-sensitive match. "Blink", an empty word and
 * an unknown word all give nothing, so a caller that wants to report a typing error must check for
 * an empty word itself.
 */
#include "app/preview/PreviewOptions.h"

namespace skylorn {

std::optional<RoundLook> ParseRoundLook(std::string_view chosen) {
    if (chosen == "blink") {
        return RoundLook::Blink;
    }
    if (chosen == "abduct") {
        return RoundLook::Abduct;
    }
    return std::nullopt;
}

std::optional<ServiceScreenLook> ParseServiceScreen(std::string_view chosen) {
    if (chosen == "signin") {
        return ServiceScreenLook::SignIn;
    }
    if (chosen == "leaderboards") {
        return ServiceScreenLook::Leaderboards;
    }
    if (chosen == "achievements") {
        return ServiceScreenLook::Achievements;
    }
    return std::nullopt;
}

} // namespace skylorn

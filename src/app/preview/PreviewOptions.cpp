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

std::optional<ServiceScreen> ParseServiceScreen(std::string_view chosen) {
    if (chosen == "signin") {
        return ServiceScreen::SignIn;
    }
    if (chosen == "leaderboards") {
        return ServiceScreen::Leaderboards;
    }
    if (chosen == "achievements") {
        return ServiceScreen::Achievements;
    }
    return std::nullopt;
}

} // namespace skylorn

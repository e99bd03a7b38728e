#include "platform/app_display.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct AddressCase {
    const char* url;
    bool opens;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.url));
}

class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyHttpAndHttpsPagesWithAHostOpen) {
    EXPECT_EQ(sky::isWebAddress(GetParam().url), GetParam().opens) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Cases, WebAddress,
                         testing::Values(AddressCase{"https://example.org/privacy", true},
                                         AddressCase{"http://example.org", true},
                                         AddressCase{"HTTPS://Example.org/a?b=c#d", true},
                                         AddressCase{"https://", false},
                                         AddressCase{"https:///etc/passwd", false},
                                         AddressCase{"file:///etc/passwd", false},
                                         AddressCase{"javascript:alert(1)", false},
                                         AddressCase{"ftp://example.org", false},
                                         AddressCase{"example.org", false}, AddressCase{"", false},
                                         AddressCase{" https://example.org", false},
                                         AddressCase{"https://example.org/a b", false},
                                         AddressCase{"https://example.org/\n--help", false},
                                         AddressCase{"httpsx://example.org", false}));

struct LocaleCase {
    const char* locale;
    const char* code;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.locale));
}

class LanguageCode : public testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageCode, IsTheLeadingLettersInLowerCase) {
    EXPECT_EQ(sky::languageCode(GetParam().locale), GetParam().code) << GetParam().locale;
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageCode,
                         testing::Values(LocaleCase{"pt_BR.UTF-8", "pt"}, LocaleCase{"fr", "fr"},
                                         LocaleCase{"IT-it", "it"}, LocaleCase{"es_ES@euro", "es"},
                                         LocaleCase{"fil_PH", "fil"}, LocaleCase{"C", ""},
                                         LocaleCase{"POSIX", ""}, LocaleCase{"", ""},
                                         LocaleCase{"_US", ""}));

TEST(LocalDateNow, IsACalendarDate) {
    const sky::LocalDate today = sky::localDateNow();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

} // namespace

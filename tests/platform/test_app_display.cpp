/*
 * Tests three functions of the display layer: which addresses count as web pages, how a locale
 * name becomes a language code, and today's date. The first two run over tables with a named test
 * for each row, so a failure points to its input. The date changes daily, so only its ranges are
 * checked.
 */
#include "platform/app_display.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct AddressCase {
    const char* name;
    const char* url;
    bool opens;
};

// GoogleTest finds this by the parameter's type; without it the struct would be printed as raw
// bytes. PrintToString adds quotes and escapes, which keeps the row with a newline on one line.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.url));
}

class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyHttpAndHttpsPagesWithAHostOpen) {
    EXPECT_EQ(sky::isWebAddress(GetParam().url), GetParam().opens) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    testing::Values(AddressCase{"HttpsWithAPath", "https://example.org/privacy", true},
                    AddressCase{"HttpWithoutAPath", "http://example.org", true},
                    AddressCase{"UpperCaseSchemeAndQuery", "HTTPS://Example.org/a?b=c#d", true},
                    AddressCase{"HttpsWithoutAHost", "https://", false},
                    AddressCase{"HttpsWithAPathButNoHost", "https:///etc/passwd", false},
                    AddressCase{"LocalFile", "file:///etc/passwd", false},
                    AddressCase{"Script", "javascript:alert(1)", false},
                    AddressCase{"Ftp", "ftp://example.org", false},
                    AddressCase{"NoScheme", "example.org", false}, AddressCase{"Empty", "", false},
                    AddressCase{"LeadingSpace", " https://example.org", false},
                    AddressCase{"SpaceInThePath", "https://example.org/a b", false},
                    AddressCase{"NewlineInThePath", "https://example.org/\n--help", false},
                    AddressCase{"UnknownScheme", "httpsx://example.org", false}),
    [](const auto& param) { return std::string(param.param.name); });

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

// Letters count up to the first other character, so "fil_PH" gives the three letters "fil" and
// "_US" gives none. "C" and "POSIX" consist of letters but name no language. The names go through
// caseName because test names can't hold characters such as "." or "@".
INSTANTIATE_TEST_SUITE_P(Cases, LanguageCode,
                         testing::Values(LocaleCase{"pt_BR.UTF-8", "pt"}, LocaleCase{"fr", "fr"},
                                         LocaleCase{"IT-it", "it"}, LocaleCase{"es_ES@euro", "es"},
                                         LocaleCase{"fil_PH", "fil"}, LocaleCase{"C", ""},
                                         LocaleCase{"POSIX", ""}, LocaleCase{"", ""},
                                         LocaleCase{"_US", ""}),
                         [](const auto& param) { return skytest::caseName(param.param.locale); });

TEST(LocalDateNow, IsACalendarDate) {
    const sky::LocalDate today = sky::localDateNow();
    // The C library counts years from 1900 and months from 0. A year left unconverted fails here
    // on any day, a month left unconverted only in January.
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

} // namespace

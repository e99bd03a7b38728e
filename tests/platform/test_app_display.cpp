/*
 * Tests how web addresses, local page files, locale names and the current date are read. The web
 * and locale checks run as tables, one test per row, while the page checks share a fixture that
 * writes real files, since a local address is accepted only if it names an existing HTML file.
 * isOpenableAddress is held to take both kinds, web pages and such local files.
 */
#include "platform/app_display.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

struct AddressCase {
    const char* name;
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

// A folder with a page whose name needs escapes, a text file and a folder named like a page.
class LocalPage : public testing::Test {
protected:
    LocalPage() {
        std::ofstream(page) << "<!DOCTYPE html>";
        std::ofstream(folder.path() / "notes.txt") << "not a page";
        std::filesystem::create_directories(folder.path() / "folder.html");
    }

    skytest::TempFolder folder;
    // Initialised from folder, so it must stay declared below it.
    std::filesystem::path page = folder.path() / "my page ü&.html";
};

TEST_F(LocalPage, TheAddressOfAPageEscapesEveryByteButThePlainOnes) {
    const std::string url = sky::fileUrl(page);
    // A space becomes %20, & becomes %26, and ü becomes its two UTF-8 bytes C3 BC. The folder's
    // own path is compared as it stands, so it must need no escapes.
    EXPECT_EQ(url, "file://" + folder.path().string() + "/my%20page%20%C3%BC%26.html");
    EXPECT_TRUE(sky::isLocalPage(url));
    EXPECT_TRUE(sky::isOpenableAddress(url));
    EXPECT_TRUE(sky::isOpenableAddress("https://example.org/privacy"));
}

TEST_F(LocalPage, OnlyAnExistingHtmlFileByItsPlainAddressOpens) {
    const std::string url = sky::fileUrl(page);
    const std::string refused[] = {
        sky::fileUrl(folder.path() / "notes.txt"),
        sky::fileUrl(folder.path() / "folder.html"),
        sky::fileUrl(folder.path() / "missing.html"),
        sky::fileUrl(folder.path() / "sub" / ".." / "my page ü&.html"),
        url + "?q=1",
        url + "#top",
        "file://" + page.string(),                         // unescaped
        "file://localhost" + sky::fileUrl(page).substr(7), // a host
        "file:" + sky::fileUrl(page).substr(7),
        "file:///etc/passwd",
        "file:///tmp/a%00.html",
        "file:///tmp/a%0A--help.html",
        "file:///tmp/a%2",
        "file://",
        "",
    };
    for (const std::string& address : refused) {
        EXPECT_FALSE(sky::isLocalPage(address)) << address;
        EXPECT_FALSE(sky::isOpenableAddress(address)) << address;
    }
}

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

// The code ends at the first character that is not a letter, so "es_ES@euro" gives "es" and "_US"
// gives nothing. "C" and "POSIX" name no language and give an empty code, though they are all
// letters.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageCode,
                         testing::Values(LocaleCase{"pt_BR.UTF-8", "pt"}, LocaleCase{"fr", "fr"},
                                         LocaleCase{"IT-it", "it"}, LocaleCase{"es_ES@euro", "es"},
                                         LocaleCase{"fil_PH", "fil"}, LocaleCase{"C", ""},
                                         LocaleCase{"POSIX", ""}, LocaleCase{"", ""},
                                         LocaleCase{"_US", ""}),
                         [](const auto& param) { return skytest::caseName(param.param.locale); });

TEST(LocalDateNow, IsACalendarDate) {
    const sky::LocalDate today = sky::localDateNow();
    // The year is the full calendar year, not years since 1900 as in std::tm, and the month counts
    // from 1.
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

} // namespace

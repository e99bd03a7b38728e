/*
 * Tests the XML reader: finding elements by tag, reading text and attributes, and what is left of
 * a document that cannot be read. The lookups share one small text, and the fixture captures the
 * log so that a test can ask whether a problem was reported and its source named. A failed parse
 * still gives a document that can be asked: it has an error, an empty root and no elements.
 */
#include "platform/xml_document.h"

#include "core/log.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// ENG occurs at two depths, and one s is empty while another holds markup; the counts and texts
// expected below depend on this layout.
constexpr const char* kTexts = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- the menu texts -->
<texts>
  <ENG>
    <s>Play</s>
    <s>Settings <b>now</b></s>
    <s/>
  </ENG>
  <POR-BRA><s>Jogar</s><s>Configurações</s></POR-BRA>
  <group><ENG><s>second ENG</s></ENG></group>
  <FRA>Paramètres &amp; «options»</FRA>
</texts>
)";

std::vector<std::string> textsOf(const std::vector<sky::XmlNode>& nodes) {
    std::vector<std::string> out;
    for (const sky::XmlNode& node : nodes) {
        out.push_back(node.text());
    }
    return out;
}

class XmlTest : public ::testing::Test {
protected:
    // The capture is reached through free functions, not an object of the test, so it is cleared
    // to drop messages of earlier tests.
    void SetUp() override {
        sky::setLogCapture(true);
        sky::clearCapturedLog();
    }
    void TearDown() override { sky::setLogCapture(false); }
};

TEST_F(XmlTest, FindsElementsByTagInDocumentOrderAtAnyDepth) {
    const sky::XmlDocument doc = sky::XmlDocument::parse(kTexts);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.root().name(), "texts");
    const std::vector<sky::XmlNode> english = doc.elementsByTagName("ENG");
    ASSERT_EQ(english.size(), 2u);
    EXPECT_EQ(english[1].text(), "second ENG");
    EXPECT_EQ(doc.firstElementByTagName("POR-BRA").children().size(), 2u);
    EXPECT_FALSE(doc.firstElementByTagName("ITA"));
    EXPECT_TRUE(doc.elementsByTagName("ITA").empty());
    // Three in the first ENG, the empty one included, two in POR-BRA and one in the nested ENG.
    EXPECT_EQ(doc.elementsByTagName("s").size(), 6u);
    EXPECT_TRUE(doc.elementsByTagName("eng").empty()) << "tag names are case-sensitive";
    EXPECT_TRUE(sky::capturedLog().empty());
}

TEST_F(XmlTest, ChildNodesAreTheStringsAndTextDropsMarkup) {
    const sky::XmlDocument doc = sky::XmlDocument::parse(kTexts);
    EXPECT_THAT(textsOf(doc.firstElementByTagName("ENG").children()),
                ElementsAre("Play", "Settings now", ""))
        << "whitespace between elements is not a node";
    EXPECT_THAT(textsOf(doc.firstElementByTagName("POR-BRA").children()),
                ElementsAre("Jogar", "Configurações"));
    const sky::XmlNode french = doc.firstElementByTagName("FRA");
    // Text directly inside an element is a child node of its own, one without a name.
    ASSERT_EQ(french.children().size(), 1u);
    EXPECT_FALSE(french.children()[0].isElement());
    EXPECT_EQ(french.children()[0].name(), "");
    EXPECT_EQ(french.text(), "Paramètres & «options»");
}

TEST_F(XmlTest, AttributesAndEmptyNodesAnswerWithNothing) {
    const sky::XmlDocument doc = sky::XmlDocument::parse(R"(<a lang="pt" n=""><b/></a>)");
    EXPECT_EQ(doc.root().attribute("lang"), "pt");
    EXPECT_EQ(doc.root().attribute("missing"), "");
    // A default node stands for nothing found, so lookups can be chained without a check after
    // each step.
    const sky::XmlNode none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.isElement());
    EXPECT_EQ(none.name(), "");
    EXPECT_EQ(none.text(), "");
    EXPECT_EQ(none.attribute("x"), "");
    EXPECT_TRUE(none.children().empty());
    EXPECT_TRUE(none.elementsByTagName("b").empty());
    EXPECT_FALSE(none.firstElementByTagName("b"));
}

struct Malformed {
    const char* name;
    // A std::string, not a pointer, because nested builds some of the texts at run time.
    std::string text;
    const char* where; // in the message
};

// `depth` elements, each inside the one before.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    text += "x";
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

// Prints the name and not the text, which for nested(50000) is 350001 characters: 50000 times the
// 7 of an opening and closing tag, plus the x.
void PrintTo(const Malformed& m, std::ostream* out) {
    *out << m.name;
}

class MalformedXml : public XmlTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedXml, IsLoggedAndGivesAnEmptyDocument) {
    const sky::XmlDocument doc = sky::XmlDocument::parse(GetParam().text, "menu.xml");
    EXPECT_FALSE(doc.ok());
    EXPECT_THAT(doc.error(), HasSubstr(GetParam().where));
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("menu.xml"));
    EXPECT_FALSE(doc.root());
    EXPECT_TRUE(doc.elementsByTagName("ENG").empty());
    EXPECT_FALSE(doc.firstElementByTagName("s"));
}

// The line in the message is where reading failed: in "Unclosed" the text ends on its third line.
// nested(257) is one level above the limit of 256, and nested(50000) checks that far deeper input
// is refused with the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedXml,
    ::testing::Values(Malformed{"Empty", "", "No document element"},
                      Malformed{"OnlyAComment", "<!-- nothing -->", "No document element"},
                      Malformed{"Unclosed", "<ENG>\n<s>Play</s>\n<s>Sair", "line 3"},
                      Malformed{"Mismatched", "<ENG>\n<s>Play</t></ENG>", "line 2"},
                      Malformed{"Binary", "\x01\x02<\xff\xfe>", "line 1"},
                      Malformed{"NestedTooDeep", nested(257), "deeper than 256"},
                      Malformed{"NestedFiftyThousandDeep", nested(50000), "deeper than 256"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(XmlTest, ElementsNestedToTheLimitAreRead) {
    const sky::XmlDocument doc = sky::XmlDocument::parse(nested(256));
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.elementsByTagName("a").size(), 256u);
    // The x sits in the innermost element, so the root's text is gathered through all 256 levels.
    EXPECT_EQ(doc.root().text(), "x");
}

TEST_F(XmlTest, LoadsAFileAndNamesOneThatCannotBeRead) {
    skytest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "texts.xml";
    std::ofstream(file) << kTexts;
    EXPECT_EQ(sky::XmlDocument::load(file).elementsByTagName("ENG").size(), 2u);
    const sky::XmlDocument missing = sky::XmlDocument::load(folder.path() / "none.xml");
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.root());
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("none.xml: does not exist"));
    std::filesystem::create_directory(folder.path() / "folder.xml");
    // The path exists but is a folder, which the log tells apart from a missing file.
    EXPECT_FALSE(sky::XmlDocument::load(folder.path() / "folder.xml").ok());
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("folder.xml: is not a file"));
}

} // namespace

/*
 * Checks how menu strings are read from an XML document with an element for each language. The
 * caller passes a language index and the number of strings it needs, and gets the strings or a
 * stop with a message naming the document.
 */
#include "menus/TextDocument.h"
#include "platform/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using skylorn::TextDocument;

// ESP occurs twice, so taking the later element or joining both would fail. The nested tag in the
// second ENG string must not split or shorten its text.
constexpr const char* kDocument = R"(<texts>
  <ENG><s>Back</s><s>Play <b>now</b></s><s>Best: </s></ENG>
  <POR-BRA><s>Voltar</s><s>Jogar</s></POR-BRA>
  <ESP><s>Volver</s><s>Jugar</s><s>Récord: </s></ESP>
  <FRA><s>Retour</s><s>Jouer</s><s>Record : </s></FRA>
  <ITA><s>Indietro</s><s>Gioca</s><s>Record: </s></ITA>
  <ESP><s>second</s><s>ignored</s><s>copy</s></ESP>
</texts>)";

TEST(TextDocument, ReadsTheFirstElementOfTheChosenLanguageInOrder) {
    const sky::XmlDocument doc = sky::XmlDocument::parse(kDocument, "texts.xml");
    struct Case {
        int language;
        std::vector<std::string> strings;
    } cases[] = {
        {0, {"Back", "Play now", "Best: "}},
        {2, {"Volver", "Jugar", "Récord: "}},
        {4, {"Indietro", "Gioca", "Record: "}},
        {7, {"Back", "Play now", "Best: "}},  // a stored index past the list: the default
        {-1, {"Back", "Play now", "Best: "}}, // and before it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextDocument::Strings(doc, "texts.xml", c.language, 3), c.strings)
            << "language " << c.language;
    }
}

TEST(TextDocumentDeathTest, TooFewStringsOrNoLanguageStopsNamingDocumentAndLanguage) {
    const sky::XmlDocument doc = sky::XmlDocument::parse(kDocument, "texts.xml");
    EXPECT_DEATH(TextDocument::Strings(doc, "texts.xml", 1, 3), "texts.xml.*2 POR-BRA strings");
    const sky::XmlDocument noFrench = sky::XmlDocument::parse("<texts><ENG/></texts>");
    // The needed count is 0, so only the lacking FRA element can cause this stop. A valid index
    // doesn't fall back to ENG.
    EXPECT_DEATH(TextDocument::Strings(noFrench, "menu.xml", 3, 0), "menu.xml has no FRA");
}

} // namespace

/*
 * Checks how resource names turn into files and how XML text is parsed and read. The loader
 * fixtures write small trees into a temporary folder, point a loader at part of it and leave real
 * files outside its roots, so a path that climbs out would find something if it were let through.
 * Two lookups are compared with expected paths: resolve can fill in a missing extension, while
 * findFile wants the exact name and prefers the source root to the generated one. The XML tests
 * work on strings alone.
 */
#include "engine/platform/Resources.h"
#include "engine/platform/Xml.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

namespace fs = std::filesystem;

class Assets : public ::testing::Test {
protected:
    Assets() {
        folder.write("assets/Languages/english.xml", "<lang/>");
        folder.write("assets/Languages/both.txt", "text");
        // Shares its base name with the .txt file above, so a lookup without an extension has to
        // choose.
        folder.write("assets/Languages/both.xml", "xml");
        folder.write("assets/Languages/notes.txt", "notes");
        folder.write("assets/Data/roster.json", "{}");
        folder.write("assets/Data/readme.md", "read me");
        folder.write("assets/Data/Sub/english.xml", "deeper");
        folder.write("secret.txt", "outside");
    }

    TempFolder folder{"assets"};
    // Members are initialised before the constructor body runs, so the loader is built before its
    // root folder exists. It must therefore look at the disk when asked and not when constructed.
    ResourceLoader loader{folder.path() / "assets"};
};

TEST_F(Assets, resourcePathsFindTheFirstExistingExtensionOrTheExactName) {
    struct Case {
        const char* path;
        const char* file; // relative to the root; "" for none
    };
    // With both files present, .xml wins over .txt. A name that already has an extension is not
    // retried with another, so english.txt finds nothing although english.xml exists. A folder is
    // no match either.
    const std::vector<Case> cases{
        {"Languages/english", "Languages/english.xml"},
        {"Languages/both", "Languages/both.xml"},
        {"Languages/notes", "Languages/notes.txt"},
        {"Data/roster", "Data/roster.json"},
        {"Data/readme.md", "Data/readme.md"},
        {"Data/./Sub/english", "Data/./Sub/english.xml"},
        {"Languages/english.txt", ""},
        {"Languages/german", ""},
        {"Languages", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Paths compare element by element, so the "." row also pins that the result keeps the
        // path as given and is not normalised.
        fs::path expected = *c.file ? loader.root() / c.file : fs::path();
        EXPECT_EQ(loader.resolve(c.path), expected) << c.path;
    }
    EXPECT_EQ(loader.loadText("Languages/english"), "<lang/>");
    EXPECT_EQ(loader.loadText("Languages/german"), std::nullopt);
}

TEST_F(Assets, pathsThatLeaveTheRootAreRefused) {
    // Joining a root with an absolute path yields the absolute path alone, so such input needs
    // refusing in its own right. The file exists, so an empty result is not just a missing file.
    const std::string absolute = (folder.path() / "secret.txt").string();
    for (const std::string& path :
         {std::string("../secret"), std::string("../secret.txt"), std::string("Languages/../../secret"),
          std::string("Data/Sub/../../../secret.txt"), absolute, std::string("/etc/passwd")}) {
        EXPECT_EQ(loader.resolve(path), fs::path()) << path;
        EXPECT_EQ(loader.loadText(path), std::nullopt) << path;
    }
}

class TwoRoots : public ::testing::Test {
protected:
    TwoRoots() {
        folder.write("assets/models/both.glb", "designer");
        folder.write("assets/models/designed.glb", "designer");
        folder.write("generated/models/both.glb", "generator");
        folder.write("generated/models/girl.glb", "generator");
        folder.write("generated/models/Sub/deep.glb", "generator");
        folder.write("models/outside.glb", "outside both");
        folder.write("secret.txt", "outside");
    }

    TempFolder folder{"roots"};
    ResourceLoader loader{folder.path() / "assets", folder.path() / "generated"};
};

TEST_F(TwoRoots, findFileTakesTheSourceFileBeforeTheGeneratedOne) {
    struct Case {
        const char* relative;
        const char* found; // relative to the temp folder; "" for none
    };
    // No extension is added here, so models/girl finds nothing. Where both roots have the file,
    // the one under assets is returned.
    const std::vector<Case> cases{
        {"models/both.glb", "assets/models/both.glb"},
        {"models/designed.glb", "assets/models/designed.glb"},
        {"models/girl.glb", "generated/models/girl.glb"},
        {"models/Sub/deep.glb", "generated/models/Sub/deep.glb"},
        {"models/./girl.glb", "generated/models/./girl.glb"},
        {"models/boy.glb", ""},
        {"models/girl", ""},
        {"models", ""},
        {"models/Sub", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Nothing found is an empty optional here, not an empty path as with resolve.
        std::optional<fs::path> expected;
        if (*c.found) expected = folder.path() / c.found;
        EXPECT_EQ(loader.findFile(c.relative), expected) << c.relative;
    }
}

TEST_F(TwoRoots, findFileRefusesPathsThatLeaveEitherRoot) {
    // Names a file inside the generated root and must be refused all the same. The same goes for
    // the relative path that leaves one root only to end in the other.
    const std::string absolute = (folder.path() / "generated/models/girl.glb").string();
    for (const std::string& path :
         {std::string("../models/outside.glb"), std::string("../secret.txt"), std::string("models/../../secret.txt"),
          std::string("../generated/models/girl.glb"), std::string("models/Sub/../../../secret.txt"), absolute}) {
        EXPECT_EQ(loader.findFile(path), std::nullopt) << path;
    }
}

TEST_F(TwoRoots, withoutAGeneratedRootOnlyTheSourceIsSearched) {
    ResourceLoader sourceOnly{folder.path() / "assets"};
    EXPECT_EQ(sourceOnly.findFile("models/both.glb"), folder.path() / "assets/models/both.glb");
    EXPECT_EQ(sourceOnly.findFile("models/girl.glb"), std::nullopt);
}

TEST(ResourceLoader, theEnvironmentOverridesTheBuildsAssetsFolder) {
    const char* before = std::getenv("VERADELL_ASSETS");
    // Copied because changing the environment may invalidate the pointer from getenv. After this,
    // before only tells whether the variable was set, so that an unset one is not restored as
    // empty.
    const std::string saved = before ? before : "";
    unsetenv("VERADELL_ASSETS");
    EXPECT_EQ(ResourceLoader::defaultAssetsRoot(), fs::path(VERADELL_ASSETS_DIR));
    setenv("VERADELL_ASSETS", "/opt/veradell/assets", 1);
    EXPECT_EQ(ResourceLoader::defaultAssetsRoot(), fs::path("/opt/veradell/assets"));
    if (before)
        setenv("VERADELL_ASSETS", saved.c_str(), 1);
    else
        unsetenv("VERADELL_ASSETS");
}

TEST(Xml, parseFailuresNameTheSourceLineAndColumn) {
    pugi::xml_document doc;
    // On the third line the opening tag fills columns 3 to 13, "ñ" is 14, "<" 15 and "/" 16, which
    // puts the mismatched name at 17. Counted in bytes it would be 18.
    const char* text = "<lang>\n  <t key=\"a\">año</t>\n  <t key=\"b\">ñ</u>\n</lang>";
    XmlParseResult result = parseXml(doc, text, "english.xml");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.column, 17); // the "u", counted in characters: "ñ" is two bytes
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(result.error.rfind("english.xml:3:17: ", 0), 0u) << result.error;

    // Reuses the document of the failed parse, which must not affect the next one.
    EXPECT_TRUE(parseXml(doc, "<lang><t key=\"a\">x</t></lang>", "english.xml").ok);
}

TEST(Xml, innerTextJoinsEveryDescendantTextWithEntitiesDecoded) {
    pugi::xml_document doc;
    ASSERT_TRUE(parseXml(doc, "<t key=\"k\">Hola &amp; <b>adiós</b><![CDATA[ <x> ]]>&#241;</t>", "test").ok);
    // Joined in document order from "Hola & ", "adiós", " <x> " and "ñ". The spaces inside the
    // CDATA section are kept, and its <x> is text and not an element.
    EXPECT_EQ(innerText(doc.document_element()), "Hola & adiós <x> ñ");
    EXPECT_EQ(innerText(doc.document_element().child("b")), "adiós");
}

} // namespace
} // namespace veradell::test

// The help page in the program folder: a section for every place the window
// opens it at, an index that links to each, and nothing fetched from outside.

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// What one reading of the page yields.
struct HelpPage {
    // Keyed by id alone, so when an id occurs twice the element read last is kept.
    std::map<std::string, std::string> elementById; // id -> element name
    std::set<std::string> indexLinks;               // "#x" targets inside the index
    std::vector<std::string> localLinks;            // every "#x" target
    std::vector<std::string> outsideReferences;     // href/src that leave the page
    std::vector<std::string> scripts;               // <script> elements
    // Text belongs to the innermost open section only, and an entry appears once text has arrived,
    // so look with count() before at().
    std::map<std::string, std::string> textById;    // text inside each section
    std::string error;
};

// Even a relative name such as "style.css" counts as leaving the page; only references that begin
// with "#" stay.
bool leavesPage(const QString& ref)
{
    return !ref.startsWith('#');
}

// The sections the reader is in, innermost last, with the element depth
// each began at.
struct OpenSections {
    // ids and depths are pushed and popped together, so their last entries describe the same
    // section.
    std::vector<std::string> ids;
    std::vector<int> depths;
    // Counts open elements of every kind, not just sections: the root element is at 1.
    int depth = 0;
};

void noteReference(HelpPage& page, const QString& ref, const OpenSections& open)
{
    if (leavesPage(ref)) {
        page.outsideReferences.push_back(ref.toStdString());
        return;
    }
    // Stored without its "#", so that it can be compared directly with the ids in elementById.
    const std::string target = ref.mid(1).toStdString();
    page.localLinks.push_back(target);
    // A link in a section with an id nested inside the index does not count as an index link.
    if (!open.ids.empty() && open.ids.back() == "index")
        page.indexLinks.insert(target);
}

void readStartElement(const QXmlStreamReader& xml, HelpPage& page, OpenSections& open)
{
    // Raised before anything is recorded, so a section stores its own depth, which readEndElement
    // compares with.
    ++open.depth;
    const std::string name = xml.name().toString().toStdString();
    const auto attrs = xml.attributes();
    const std::string id = attrs.value("id").toString().toStdString();
    if (!id.empty())
        page.elementById[id] = name;
    // A section without an id is not pushed; its text and links go to the section around it.
    if (name == "section" && !id.empty()) {
        open.ids.push_back(id);
        open.depths.push_back(open.depth);
    }
    if (name == "script")
        page.scripts.push_back(name);
    for (const char* refAttr : {"href", "src"})
        if (const QString ref = attrs.value(refAttr).toString(); !ref.isEmpty())
            noteReference(page, ref, open);
}

// The depth must be compared before it is lowered. With a section begun at depth 3 and a paragraph
// in it at 4, the paragraph's end finds 4 against 3 and pops nothing; the section's end finds 3
// and closes it.
void readEndElement(OpenSections& open)
{
    if (!open.depths.empty() && open.depths.back() == open.depth) {
        open.depths.pop_back();
        open.ids.pop_back();
    }
    --open.depth;
}

HelpPage readHelpPage(const std::string& path)
{
    HelpPage page;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = "cannot open " + path;
        return page;
    }
    QXmlStreamReader xml(&file);
    OpenSections open;
    while (!xml.atEnd()) {
        xml.readNext();
        // Text broken up by inline elements arrives in several pieces; appending them lets a
        // quoted text be found across such markup.
        if (xml.isStartElement())
            readStartElement(xml, page, open);
        else if (xml.isCharacters() && !open.ids.empty())
            page.textById[open.ids.back()] += xml.text().toString().toStdString();
        else if (xml.isEndElement())
            readEndElement(open);
    }
    // A parse error also ends the loop above, so the page then holds only what came before it.
    if (xml.hasError())
        page.error = xml.errorString().toStdString() + " at line " + std::to_string(xml.lineNumber());
    return page;
}

// Read at the first call and shared by the tests of the process, which only look at it.
const HelpPage& shippedPage()
{
    static const HelpPage page = readHelpPage(std::string(ZARVO_PROGRAM_DIR) + "/zarvo32.html");
    return page;
}

// GoogleTest takes only letters, digits and underscores in parameter names, so "command-line"
// becomes "command_line".
std::string testName(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

// The anchors the window opens the page at, and the other sections a user
// looks for.
const std::vector<std::string> kSectionIds = {
    "source", "skip", "diz", "nfo", "zip", "run", "about", "scripts", "command-line", "archivers",
};

class HelpSection : public ::testing::TestWithParam<std::string> {};

TEST(HelpPage, IsWellFormedAndSelfContained)
{
    const HelpPage& page = shippedPage();
    ASSERT_EQ(page.error, "");
    EXPECT_TRUE(page.scripts.empty());
    EXPECT_EQ(page.outsideReferences, std::vector<std::string>{});
    ASSERT_TRUE(page.elementById.count("index"));
    EXPECT_EQ(page.elementById.at("index"), "section");
}

TEST(HelpPage, EveryLocalLinkHasItsTarget)
{
    const HelpPage& page = shippedPage();
    // Without this, a page with no local links would pass the loop unchecked.
    ASSERT_FALSE(page.localLinks.empty());
    for (const std::string& target : page.localLinks)
        EXPECT_TRUE(page.elementById.count(target)) << "#" << target << " leads nowhere";
}

TEST_P(HelpSection, HasASectionOfItsOwn)
{
    const HelpPage& page = shippedPage();
    ASSERT_TRUE(page.elementById.count(GetParam())) << "no element with id " << GetParam();
    EXPECT_EQ(page.elementById.at(GetParam()), "section");
    // The size is in UTF-8 bytes and includes white space; a section with no text counts as 0.
    EXPECT_GT(page.textById.count(GetParam()) ? page.textById.at(GetParam()).size() : 0u, 200u)
        << "section " << GetParam() << " says next to nothing";
}

TEST_P(HelpSection, IsLinkedFromTheIndex)
{
    EXPECT_TRUE(shippedPage().indexLinks.count(GetParam())) << "index has no link to #" << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Sections, HelpSection, ::testing::ValuesIn(kSectionIds),
                         [](const auto& info) { return testName(info.param); });

// The texts the program itself shows at the end of a run and for the command
// line are quoted as they appear, so that a user can find them.
struct QuotedText {
    std::string section;
    std::string text;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside QuotedText.
void PrintTo(const QuotedText& q, std::ostream* os)
{
    *os << q.section << ": \"" << q.text << "\"";
}

class HelpQuotes : public ::testing::TestWithParam<QuotedText> {};

TEST_P(HelpQuotes, SectionQuotesTheText)
{
    const HelpPage& page = shippedPage();
    const auto& [section, text] = GetParam();
    ASSERT_TRUE(page.textById.count(section));
    // The match is exact, in case and spacing too, so a line break inside a quote on the page
    // makes it fail.
    EXPECT_NE(page.textById.at(section).find(text), std::string::npos)
        << "section " << section << " does not mention \"" << text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Texts, HelpQuotes,
                         ::testing::Values(QuotedText{"run", "Ripping complete"}, QuotedText{"run", "Aborted"},
                                           QuotedText{"run", "Rar's are in"},
                                           QuotedText{"command-line", "'!/home/me/jobs/nightly.rip'"},
                                           QuotedText{"command-line", "'$/home/me/jobs/demo.rip'"},
                                           QuotedText{"command-line", "zarvo32 --run-dated /home/me/"},
                                           QuotedText{"about", "GPL-3.0-or-later"}, QuotedText{"archivers", "non-free"},
                                           QuotedText{"archivers", "unace"},
                                           QuotedText{"diz", "Choose 'Save' when finished in your editor, not"}),
                         [](const auto& info) {
                             // Sections repeat, so the index keeps the names unique: the first
                             // three are run_0, run_1 and run_2, then command_line_3.
                             return testName(info.param.section) + "_" + std::to_string(info.index);
                         });

} // namespace

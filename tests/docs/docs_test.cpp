// The README and the pages under docs/: every link between them leads to a
// file that is there, and every #anchor to one of its headings.
#include "conversion/text/std_regex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The anchors a Markdown renderer gives the headings: lower case, spaces as
// "-", other punctuation dropped.
std::set<std::string> Anchors(const std::string &markdown) {
  std::set<std::string> anchors;
  std::istringstream lines(markdown);
  bool code = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("```"))
      code = !code;
    if (code || !line.starts_with("#"))
      continue;
    std::string anchor;
    for (const char c : line.substr(line.find_first_not_of('#'))) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
        anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      else if (c == ' ' && !anchor.empty())
        anchor += '-';
    }
    anchors.insert(anchor);
  }
  return anchors;
}

std::vector<fs::path> Pages() {
  const fs::path root = VELMORA_SOURCE_DIR;
  std::vector<fs::path> pages = {root / "README.md"};
  for (const auto &entry : fs::directory_iterator(root / "docs")) {
    if (entry.path().extension() == ".md")
      pages.push_back(entry.path());
  }
  return pages;
}

TEST(DocsTest, LinksLeadToFilesAndHeadingsThatAreThere) {
  const std::regex link(R"(\]\(([^)\s]+)\))");
  std::size_t checked = 0;
  for (const fs::path &page : Pages()) {
    const std::string text = Read(page);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), link); match != std::sregex_iterator();
         ++match) {
      const std::string target = (*match)[1];
      if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:"))
        continue;
      SCOPED_TRACE(page.filename().string() + ": " + target);
      const std::size_t hash = target.find('#');
      const fs::path file = hash == 0 ? page : page.parent_path() / target.substr(0, hash);
      ASSERT_TRUE(fs::exists(file));
      if (hash != std::string::npos) {
        EXPECT_TRUE(Anchors(Read(file)).contains(target.substr(hash + 1)));
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 10u) << "the pages link to each other";
}

// The README stays a page a newcomer reads in two minutes; the rest lives
// in docs/.
TEST(DocsTest, TheReadmeIsShort) {
  const std::string readme = Read(fs::path(VELMORA_SOURCE_DIR) / "README.md");
  EXPECT_LE(std::count(readme.begin(), readme.end(), '\n'), 150);
}

} // namespace

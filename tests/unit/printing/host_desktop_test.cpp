// What the drivers take from the desktop: the documents folder as xdg-user-dir names it (the real
// command, where it is installed, must agree), then ~/Documents; the paper as libpaper's
// settings name it, else Letter.
#include <unistd.h>

#include "drivers/host_command.h"
#include "drivers/host_desktop.h"
#include "printer_fixture.h"

namespace fs = std::filesystem;
using w16::drivers::Paper;

TEST_F(PrinterTest, TheDocumentsFolderIsTheXdgOneElseDocumentsInTheHome) {
  std::string home = folder_ + "/home";
  std::string config = home + "/.config";
  struct Case {
    const char* userDirs;    // user-dirs.dirs, or nullptr for none
    const char* environment;  // XDG_DOCUMENTS_DIR below the home folder, or nullptr
    std::vector<std::string> folders;  // made below the home folder
    std::string expected;  // below the home folder; "." for the current directory
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr,
       {"Dokumente", "Documents"}, "Dokumente"},
      {"# a comment\n  XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n", nullptr, {"Документы"}, "Документы"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", nullptr, {"My \"Docs\""}, "My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/old\"\nXDG_DOCUMENTS_DIR=\"$HOME/new\"\n", nullptr, {"old", "new"}, "new"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, {"Documents"}, "Documents"},  // switched off
      {"XDG_DOCUMENTS_DIR=\"$HOME/gone\"\n", nullptr, {"Documents"}, "Documents"},
      {nullptr, "from-env", {"from-env", "Documents"}, "from-env"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, {"Music"}, "."},
  };
  for (const Case& c : cases) {
    fs::remove_all(home);
    fs::create_directories(config);
    for (const std::string& f : c.folders) fs::create_directories(home + "/" + f);
    if (c.userDirs) WriteFile(config + "/user-dirs.dirs", c.userDirs);
    if (c.environment) setenv("XDG_DOCUMENTS_DIR", (home + "/" + c.environment).c_str(), 1);
    std::string expected = c.expected == "." ? fs::current_path().string() : home + "/" + c.expected;
    EXPECT_EQ(w16::drivers::DefaultDocumentsFolder(), expected) << (c.userDirs ? c.userDirs : c.environment);
    std::string said;
    if (c.expected != "Documents" && c.expected != "." &&
        w16::drivers::RunHostCommand({"xdg-user-dir", "DOCUMENTS"}, &said) == 0) {
      EXPECT_EQ(said, expected + "\n") << "xdg-user-dir disagrees";
    }
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  // XDG_CONFIG_HOME moves the file.
  fs::create_directories(folder_ + "/config");
  fs::create_directories(home + "/Elsewhere");
  WriteFile(folder_ + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n");
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  EXPECT_EQ(w16::drivers::DefaultDocumentsFolder(), home + "/Elsewhere");
}

TEST_F(PrinterTest, TheSystemPaperIsPapersizeElseThePapersizeFileElseLetter) {
  std::string file = folder_ + "/papersize";
  struct Case {
    const char* papersize;  // $PAPERSIZE
    const char* conf;       // the file's text, or nullptr for no file
    Paper expected;
  } cases[] = {
      {"a4", "letter\n", Paper::A4},
      {"Letter", "a4\n", Paper::Letter},
      {"", "# the system's paper\n\n   a4  \n", Paper::A4},
      {"", "letter\n", Paper::Letter},
      {"", "legal\n", Paper::Letter},  // a paper the drivers do not lay out for
      {"", nullptr, Paper::Letter},
      {"", "", Paper::Letter},
  };
  setenv("PAPERCONF", file.c_str(), 1);
  for (const Case& c : cases) {
    setenv("PAPERSIZE", c.papersize, 1);
    fs::remove(file);
    if (c.conf) WriteFile(file, c.conf);
    EXPECT_EQ(w16::drivers::SystemPaper(), c.expected) << c.papersize << " / " << (c.conf ? c.conf : "none");
  }
  struct Name {
    const char* name;
    std::optional<Paper> paper;
  } names[] = {{"A4", Paper::A4}, {"a4", Paper::A4}, {"A4.Borderless", Paper::A4},
               {"iso_a4_210x297mm", Paper::A4}, {"Letter", Paper::Letter}, {"LETTER", Paper::Letter},
               {"na_letter_8.5x11in", Paper::Letter}, {"Letter.FullBleed", Paper::Letter},
               {"Legal", std::nullopt}, {"A4x", std::nullopt}, {"", std::nullopt}};
  for (const Name& n : names) EXPECT_EQ(w16::drivers::PaperNamed(n.name), n.paper) << n.name;
}

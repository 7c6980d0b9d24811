// What the printer drivers take from the host desktop: the user's documents folder, as the XDG
// user directories name it, and the system's paper size, as libpaper's configuration names it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "printer_settings.h"

namespace w16::drivers {

// Tells the user where a PDF printout went, as a desktop notification ("Printed to PDF",
// "Print Calendar.pdf in Documents") whose actions open the file or its folder. It goes through
// libnotify's notify-send in a process of its own, which waits for the user's answer, so the
// program never waits; without a session bus to reach the notification service, nothing is done.
void NotifyPrinted(const std::string& path);

// The documents folder of the XDG user directories (XDG_DOCUMENTS_DIR in
// ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else in the environment, as xdg-user-dir reads
// it), else ~/Documents; the first of them that exists, else the current directory.
std::string DefaultDocumentsFolder();

// The paper named by $PAPERSIZE, else by the file $PAPERCONF or /etc/papersize; Letter when
// they name none, or a paper other than the two the drivers lay pages out for.
Paper SystemPaper();
// The paper a name stands for, without regard to case: "A4" and "Letter" as libpaper and PPD
// files write them, and CUPS's "iso_a4_210x297mm" and "na_letter_8.5x11in"; a variant such as
// "A4.Borderless" is still A4.
std::optional<Paper> PaperNamed(std::string_view name);

}  // namespace w16::drivers

// The help viewer window of the layer: one per program, showing one topic of a help file with
// a Contents and a Back button; the index topic lists the other topics as links.
#pragma once
#include <string>

#include <w16/user.h>

#include "help/help_file.h"

namespace w16::help {

// Shows topic (an index into file.topics) of the file named name, opening the viewer or
// reusing it; the viewer keeps the file.
void ShowHelpTopic(const std::string& name, HelpFile file, size_t topic);
// The open viewer's file name ("" when none) and window.
const std::string& HelpViewerFile();
HWND HelpViewerWindow();
void CloseHelpViewer();

}  // namespace w16::help

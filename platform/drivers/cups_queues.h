// The CUPS driver's dealings with the host's CUPS: which queue a printer prints to, the lp
// command that sends a document, and the queues lpstat knows.
#pragma once
#include <string>
#include <vector>

#include "printer_settings.h"

namespace w16::drivers {

// The "Queue" setting, else the port; a DOS port's colon and trailing blanks are dropped.
std::string CupsQueue(const PrinterSettings& settings, LPCSTR port);
std::vector<std::string> LpCommand(const std::string& queue, const std::string& title,
                                   const std::string& file);
// 1 when lp took the file, SP_ERROR without a queue, without lp, or when lp refused it.
int SendToQueue(const std::string& queue, const std::string& title, const std::string& file);
std::vector<std::string> ListQueues();  // "lpstat -e"; empty without CUPS

}  // namespace w16::drivers

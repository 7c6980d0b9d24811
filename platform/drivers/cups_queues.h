// The CUPS driver's dealings with the host's CUPS: which queue a printer prints to and on what
// paper, the lp command that sends a document, and the queues lpstat knows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "printer_settings.h"

namespace w16::drivers {

// The "Queue" setting, else the port; a DOS port's colon and trailing blanks are dropped.
std::string CupsQueue(const PrinterSettings& settings, LPCSTR port);
// The queue's default paper (its PageSize, as "lpoptions -p QUEUE -l" marks it), else the
// system's.
Paper QueuePaper(const std::string& queue);
// lp reading the document from its standard input, with the paper it was laid out for.
std::vector<std::string> LpCommand(const std::string& queue, const std::string& title, Paper paper);
// Sends the document in the open file document to the queue: 1 when lp took it, else SP_ERROR
// with *failure naming the reason (no lp, or lp's own complaint: no such queue, not accepting).
// While lp runs, goOn is asked now and then; when it says no, lp is ended, the job it may have
// queued is cancelled, and the answer is SP_APPABORT.
int SendToQueue(const std::string& queue, const std::string& title, Paper paper, int document,
                std::string* failure, const std::function<bool()>& goOn = {});
std::vector<std::string> ListQueues();  // "lpstat -e"; empty without CUPS

}  // namespace w16::drivers

// CUPS.DRV: each document, as PDF, goes to a CUPS queue with "lp -d QUEUE -t NAME -o media=PAPER",
// titled with the document's name, on the paper its pages were laid out for (the queue's default
// unless the setup chose one). The queue is the one chosen in its setup dialog (from "lpstat -e"),
// else the port. The spool is private to the user and has no name, so nothing of it can stay.
#include <errno.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "cups_queues.h"
#include "host_command.h"
#include "host_desktop.h"
#include "pdf_document.h"
#include "printer_drivers.h"
#include "setup_dialog.h"

namespace w16::drivers {

namespace {

// Prints by way of the host's CUPS commands. Enable works out the queue and paper from the
// printer's settings and makes a CupsPrinter; its StartOutput opens a spool file and gives it to a
// PdfDocument together with a callback that has lp read the finished file. DeviceMode runs the
// setup dialog, which lists the queues lpstat reports and stores the choice as the "Queue"
// setting, the same one CupsQueue reads first.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Blank lines are dropped, so the last entry is the last thing the command really said.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// lp's last word on stderr, less its "lp: " and "Error - ".
std::string LpComplaint(const std::string& errors, int exitCode) {
  std::vector<std::string> lines = Lines(errors);
  // When lp fails without a word, its exit code is all there is to report.
  if (lines.empty()) return "lp ended with code " + std::to_string(exitCode) + ".";
  std::string said = lines.back();
  // The order matters, as each prefix is matched only at the start: "lp: Error - no such queue"
  // loses "lp: " first and then "Error - ".
  for (const char* prefix : {"lp: ", "Error - "})
    if (said.rfind(prefix, 0) == 0) said.erase(0, std::char_traits<char>::length(prefix));
  return FromHost(said);
}

// Where jobs are spooled: the user's runtime folder, else the temporary one.
std::string SpoolFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && IsFolder(runtime)) return runtime;
  std::error_code error;
  // The error_code form does not throw for a missing temporary folder; /tmp is used instead.
  std::string folder = std::filesystem::temp_directory_path(error).string();
  return error ? std::string("/tmp") : folder;
}

}  // namespace

std::string CupsQueue(const PrinterSettings& settings, LPCSTR port) {
  std::string queue = settings.Get("Queue");
  // The port may be null, so the result can be empty; StartOutput then refuses to print. The
  // trimming below applies to a stored setting as well: "laser: " becomes "laser".
  if (queue.empty() && port) queue = port;
  while (!queue.empty() && (queue.back() == ':' || queue.back() == ' ')) queue.pop_back();
  return queue;
}

Paper QueuePaper(const std::string& queue) {
  std::string output;
  // lpoptions says nothing on stdout for a queue without a PPD, and for a CUPS that is not there.
  if (!queue.empty() && RunHostCommand({"lpoptions", "-p", ToHost(queue), "-l"}, &output) == 0) {
    for (const std::string& line : Lines(output)) {
      // The option's name may be followed by a slash and a label. From "PageSize/Media Size:
      // Letter *A4 Legal" the choices after the colon are read, and the star marks A4 as the
      // default.
      if (line.rfind("PageSize/", 0) != 0 && line.rfind("PageSize:", 0) != 0) continue;
      std::istringstream choices(line.substr(line.find(':') + 1));
      std::string choice;
      while (choices >> choice)
        if (choice[0] == '*') {
          // A default size that PaperNamed does not know is passed over, which leads to the
          // system's paper.
          if (std::optional<Paper> paper = PaperNamed(choice.substr(1))) return *paper;
        }
    }
  }
  return SystemPaper();
}

std::vector<std::string> LpCommand(const std::string& queue, const std::string& title, Paper paper) {
  return {"lp", "-d", ToHost(queue), "-t", ToHost(title), "-o",
          paper == Paper::A4 ? "media=A4" : "media=Letter"};
}

// The job lp queued, from its "request id is QUEUE-12 (1 file(s))"; empty when it said none.
std::string RequestId(const std::string& output) {
  const std::string said = "request id is ";
  size_t at = output.find(said);
  if (at == std::string::npos) return "";
  at += said.size();
  size_t end = output.find_first_of(" \n", at);
  return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

int SendToQueue(const std::string& queue, const std::string& title, Paper paper, int document,
                std::string* failure, const std::function<bool()>& goOn) {
  std::string output, errors;
  int code = RunHostCommand(LpCommand(queue, title, paper), &output, &errors, document, goOn);
  if (code == kCommandStopped) {
    // lp was ended; a job it had queued already goes too.
    std::string job = RequestId(output);
    if (!job.empty()) RunHostCommand({"cancel", job});
    return SP_APPABORT;
  }
  if (code == 0) return 1;
  if (code < 0 || code == 127) {
    *failure = "The command lp, which hands printouts to CUPS, cannot be run: the CUPS client "
               "programs are not installed.";
  } else {
    *failure = "The CUPS queue " + queue + " did not take the printout: " + LpComplaint(errors, code);
  }
  return SP_ERROR;
}

// A failed lpstat and a host without queues give the same empty list, for which the dialog shows
// its note.
std::vector<std::string> ListQueues() {
  std::string output;
  std::vector<std::string> queues;
  if (RunHostCommand({"lpstat", "-e"}, &output) != 0) return queues;
  for (const std::string& line : Lines(output)) queues.push_back(FromHost(line));
  return queues;
}

namespace {

#define IDC_CUPS_QUEUES 101
#define IDC_CUPS_NONE 102

class CupsPrinter : public gdi::PrinterDevice {
 public:
  // The same paper sets the page geometry and is later named to lp, so the layout and the medium
  // agree.
  CupsPrinter(HINSTANCE module, const std::string& queue, Paper paper, bool information)
      : PrinterDevice(module, GeometryOf(paper), information), queue_(queue), paper_(paper) {}

 protected:
  std::unique_ptr<gdi::PrinterOutput> StartOutput(const std::string& name, std::string* failure) override {
    if (queue_.empty()) {
      *failure = "No CUPS queue is chosen for this printer; choose one in Printer Setup.";
      return nullptr;
    }
    std::string folder = SpoolFolder();
    std::unique_ptr<SpoolFile> spool = SpoolFile::Create(folder, SpoolFile::Use::Send);
    if (!spool) {
      *failure = CannotWrite(FromHost(folder), errno);
      return nullptr;
    }
    std::string queue = queue_;
    Paper paper = paper_;
    auto send = [queue, name, paper](SpoolFile& file, std::string* why, const std::function<bool()>& goOn) {
      return SendToQueue(queue, name, paper, file.Fd(), why, goOn);
    };
    return PdfDocument::Create(std::move(spool), FromHost(folder), name, Page(), send, failure);
  }

 private:
  std::string queue_;
  Paper paper_;
};

gdi::PrinterDevice* CALLBACK Enable(HINSTANCE module, LPCSTR device, LPCSTR port, const void*,
                                    BOOL information) {
  PrinterSettings settings(device, port);
  std::string queue = CupsQueue(settings, port);
  // The queue is asked for its paper only when the setup chose none.
  std::optional<Paper> chosen = PaperNamed(settings.Get("Paper"));
  return new CupsPrinter(module, queue, chosen ? *chosen : QueuePaper(queue), information != 0);
}

const W16DialogTemplate kSetup = {
    "CUPSSETUP",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    20, 20, 226, 118,
    "CUPS Printer",
    "Helv",
    8,
    {
        w16rc::LText("&Print to queue:", -1, 6, 6, 160, 8),
        w16rc::ListBox(IDC_CUPS_QUEUES, 6, 16, 160, 48, WS_VSCROLL | LBS_NOTIFY),
        // The line that says no queue was found sits between the list and the Paper group, clear
        // of the group's caption, which is drawn across the group's top edge.
        w16rc::LText("", IDC_CUPS_NONE, 6, 66, 160, 8),
        PaperGroup(6, 77),
        LetterButton(6, 77),
        A4Button(6, 77),
        w16rc::DefPushButton("OK", IDOK, 176, 6, 42, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 176, 24, 42, 14),
    }};

class CupsSetup : public SetupDialog {
 public:
  // Reads the settings through a temporary, because the inherited settings_ does not exist until
  // the base constructor has run. A null port is kept as an empty string.
  CupsSetup(LPCSTR device, LPCSTR port)
      : SetupDialog(device, port, QueuePaper(CupsQueue(PrinterSettings(device, port), port))),
        port_(port ? port : "") {}

 protected:
  void Fill(HWND dialog) override {
    std::vector<std::string> queues = ListQueues();
    std::string current = CupsQueue(settings_, port_.c_str());
    for (const std::string& q : queues) {
      LRESULT index = SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_ADDSTRING, 0,
                                         reinterpret_cast<LPARAM>(q.c_str()));
      // Compared without regard to case. The index is the one LB_ADDSTRING returned, so it holds
      // wherever the list put the line.
      if (lstrcmpi(q.c_str(), current.c_str()) == 0)
        SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_SETCURSEL, index, 0);
    }
    if (queues.empty()) SetDlgItemText(dialog, IDC_CUPS_NONE, "No CUPS queue was found.");
  }
  bool Take(HWND dialog) override {
    LRESULT index = SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when nothing is selected; the stored queue is then left
    // as it was.
    if (index < 0) return true;
    char queue[260] = "";
    // The length leaves out the final null, so names of up to 259 characters fit; a longer one is
    // not stored.
    if (SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_GETTEXTLEN, index, 0) < (LRESULT)sizeof queue) {
      SendDlgItemMessage(dialog, IDC_CUPS_QUEUES, LB_GETTEXT, index, reinterpret_cast<LPARAM>(queue));
      settings_.Set("Queue", queue);
    }
    return true;
  }

 private:
  std::string port_;
};

void CALLBACK DeviceMode(HWND parent, HINSTANCE module, LPSTR device, LPSTR port) {
  CupsSetup(device, port).Run(parent, module, kSetup);
}

const W16ModuleExport kExports[] = {
    {"ENABLE", reinterpret_cast<FARPROC>(&Enable)},
    {"DEVICEMODE", reinterpret_cast<FARPROC>(&DeviceMode)},
};

}  // namespace

// The count must match the rows of kExports.
const W16BuiltinModule kCupsDriver = {"CUPS.DRV", kExports, 2};

}  // namespace w16::drivers

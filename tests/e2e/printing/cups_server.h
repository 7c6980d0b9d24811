// A CUPS scheduler of the test's own: cupsd with its configuration, spool and state in a
// temporary folder, listening on a free port of the loopback, so that lp, lpadmin and the
// calendar's CUPS driver talk to it (CUPS_SERVER) and never to the machine's CUPS.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class CupsServer {
 public:
  explicit CupsServer(const std::string& folder);  // the folder must exist and be empty
  ~CupsServer();  // stops the scheduler
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Starts cupsd and waits until it answers; false, with why(), when it cannot run here.
  bool Start();
  const std::string& Why() const { return why_; }
  // "127.0.0.1:PORT", for CUPS_SERVER.
  const std::string& Address() const { return address_; }

  // A queue whose device is the test backend: each job lands in folder as jobN.pdf with its
  // options (jobN.options) and title (jobN.title). With ppd, the queue's default paper is that
  // file's; without, it is a raw queue. False, with Why(), when lpadmin refuses.
  bool AddQueue(const std::string& name, const std::string& folder, const std::string& ppd = "");
  bool RejectJobs(const std::string& name);  // the queue stays, but takes no job

  // Runs a CUPS client program against this scheduler; its exit code, its output in *output.
  int Client(const std::vector<std::string>& argv, std::string* output = nullptr);

 private:
  std::string folder_, address_, why_;
  pid_t pid_ = -1;
};

// The text of a PPD file for a queue that takes PDF as it is, on Letter or A4, with this
// default paper ("A4" or "Letter").
std::string PassThroughPpd(const std::string& defaultPaper);

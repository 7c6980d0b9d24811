// The private cupsd: configuration files, the backend that writes jobs to a folder, a free port,
// and the start and stop of the scheduler.
#include "cups_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The backend: without arguments CUPS asks which devices it offers; with them it prints job
// $1 (title $3, options $5) from $6 or standard input into the folder of its device URI.
const char kBackend[] = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'file tofolder "Unknown" "Test folder"'; exit 0; }
dir=${DEVICE_URI#tofolder:}
printf '%s\n' "$5" > "$dir/job$1.options"
printf '%s\n' "$3" > "$dir/job$1.title"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/job$1.part"
mv "$dir/job$1.part" "$dir/job$1.pdf"
)";

// The port in address stays 0, so bind makes the kernel pick an unused one, and getsockname reads
// back which it was. Any failed step leaves the result at -1, which Start reports as no free port.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  // Closed before returning, so that cupsd can bind the port itself.
  if (s >= 0) close(s);
  return port;
}

std::string FindCupsd() {
  for (const char* candidate : {"/usr/sbin/cupsd", "/sbin/cupsd", "/usr/local/sbin/cupsd"})
    if (access(candidate, X_OK) == 0) return candidate;
  return "";
}

// The last 1500 bytes of a log, or all of a shorter one. A file that cannot be opened gives an
// empty string, so Start can join both logs even when cupsd never wrote its error_log.
std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
}

}  // namespace

// The cupsFilter2 line names application/pdf as both source and result, at cost 0 and with "-" for
// no filter program, so a PDF reaches the backend unconverted. defaultPaper goes into four Default
// lines and must be spelled like one of the listed choices. Sizes are in points: A4 is 595 by 842.
std::string PassThroughPpd(const std::string& defaultPaper) {
  return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
         "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test PDF\"\n"
         "*ShortNickName: \"Test PDF\"\n*NickName: \"Test PDF\"\n*PSVersion: \"(3010.000) 0\"\n"
         "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
         "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
         "*TTRasterizer: Type42\n"
         "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
         "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
         "*DefaultPageSize: " + defaultPaper + "\n"
         "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
         "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
         "*DefaultPageRegion: " + defaultPaper + "\n"
         "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
         "*DefaultImageableArea: " + defaultPaper + "\n"
         "*ImageableArea Letter/US Letter: \"18 36 594 756\"\n*ImageableArea A4/A4: \"18 36 577 806\"\n"
         "*DefaultPaperDimension: " + defaultPaper + "\n"
         "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n";
}

CupsServer::CupsServer(const std::string& folder) : folder_(folder) {}

CupsServer::~CupsServer() {
  // pid_ is -1 before Start, after a failed fork and once Start has reaped a dead cupsd. Without
  // this check, kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Polls 50 times, 100 ms apart, so cupsd has about five seconds to end by itself before SIGKILL.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool CupsServer::Start() {
  std::string cupsd = FindCupsd();
  if (cupsd.empty()) {
    why_ = "cupsd is not installed";
    return false;
  }
  int port = FreePort();
  if (port <= 0) {
    why_ = "no free port on the loopback";
    return false;
  }
  // Must be set before the first Client call, which passes it on as CUPS_SERVER.
  address_ = "127.0.0.1:" + std::to_string(port);
  for (const char* sub : {"etc", "run", "cache", "spool/tmp", "bin/backend", "bin/daemon", "home"})
    fs::create_directories(folder_ + "/" + sub);
  // Backends and filters are started through cups-exec, which the scheduler finds in ServerBin.
  fs::create_symlink(fs::path(cupsd).parent_path().parent_path() / "lib/cups/daemon/cups-exec",
                     folder_ + "/bin/daemon/cups-exec");
  std::string backend = folder_ + "/bin/backend/tofolder";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before cupsd can run it. Its file name must equal the scheme of the device URIs that AddQueue
  // builds, since CUPS picks a backend by that name.
  std::ofstream(backend) << kBackend;
  // Mode 0700: a scheduler running as root runs it as root, so it can write the test's folder.
  chmod(backend.c_str(), 0700);
  // "Order deny,allow" with no Deny line admits every request, so lpadmin and cupsreject work
  // without a login.
  std::ofstream(folder_ + "/etc/cupsd.conf")
      << "Listen " << address_ << "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
      << "DefaultShared No\n<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
      << "</Policy>\n";
  std::ofstream(folder_ + "/etc/cups-files.conf")
      << "ServerRoot " << folder_ << "/etc\nStateDir " << folder_ << "/run\nCacheDir " << folder_
      << "/cache\nRequestRoot " << folder_ << "/spool\nTempDir " << folder_ << "/spool/tmp\n"
      << "ServerBin " << folder_ << "/bin\nErrorLog " << folder_ << "/error_log\nAccessLog "
      << folder_ << "/access_log\nPageLog " << folder_ << "/page_log\nFileDevice No\n"
      << "SystemGroup root\n";

  std::string log = folder_ + "/cupsd.out";
  pid_ = fork();
  if (pid_ == 0) {
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::string conf = folder_ + "/etc/cupsd.conf", files = folder_ + "/etc/cups-files.conf";
    // With -f cupsd stays in the foreground, so pid_ remains the scheduler itself. If it went into
    // the background, the process started here would exit and the loop below would take that for a
    // failed start.
    execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  if (pid_ < 0) {
    why_ = "cannot fork";
    return false;
  }
  // Up to 100 tries with 100 ms between them, so at least ten seconds before giving up.
  for (int i = 0; i < 100; ++i) {
    std::string said;
    if (Client({"lpstat", "-r"}, &said) == 0 && said.find("is running") != std::string::npos) return true;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The process is already reaped and its number may be used again, so the destructor must not
      // signal it. After a mere timeout pid_ is kept, and the destructor stops the scheduler.
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  why_ = "cupsd did not start: " + Tail(log) + Tail(folder_ + "/error_log");
  return false;
}

// Gives -1 when the pipe, the fork or the wait fails or a signal ended the program, and 127 when
// it could not be run. Only standard output is captured.
int CupsServer::Client(const std::vector<std::string>& argv, std::string* output) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    setenv("CUPS_SERVER", address_.c_str(), 1);
    setenv("HOME", (folder_ + "/home").c_str(), 1);
    dup2(pipeFds[1], STDOUT_FILENO);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    close(pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // cupsreject and lpadmin live in sbin, which a user's PATH may lack.
    execv(("/usr/sbin/" + argv[0]).c_str(), args.data());
    _exit(127);
  }
  // While the parent holds a write end, read never sees the end of the output and the loop below
  // would hang.
  close(pipeFds[1]);
  // All output is read before waitpid, because a child blocked on a full pipe would never exit.
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CupsServer::AddQueue(const std::string& name, const std::string& folder, const std::string& ppd) {
  // After -p, -E enables the queue and lets it accept jobs. With folder "/tmp/jobs" the URI is
  // "tofolder:/tmp/jobs", from which the backend strips the scheme to get its target folder.
  std::vector<std::string> argv = {"lpadmin", "-p", name, "-E", "-v", "tofolder:" + folder};
  if (!ppd.empty()) {
    std::string file = folder_ + "/" + name + ".ppd";
    std::ofstream(file) << ppd;
    argv.insert(argv.end(), {"-P", file});
  }
  if (Client(argv) == 0) return true;
  why_ = "lpadmin refused the queue " + name + ": " + Tail(folder_ + "/error_log");
  return false;
}

// Unlike AddQueue, a failure here leaves why_ as it was.
bool CupsServer::RejectJobs(const std::string& name) { return Client({"cupsreject", name}) == 0; }

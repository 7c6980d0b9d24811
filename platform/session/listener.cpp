// The listener: a thread that accepts connections on this program's socket, checks that the
// peer is of our user, reads its one request and leaves it in the inbox, then wakes the
// program's wait. Everything else happens on the program's thread (serve.cpp), since the
// layer's state has no locks.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/host.h"
#include "session_internal.h"

namespace w16::session {
namespace {

struct Inbox {
  std::mutex mutex;
  std::vector<Incoming> items;
  int signal[2] = {-1, -1};  // a byte in the pipe while items wait
  int listenFd = -1;
  host::HostBackend* backend = nullptr;
};

Inbox& I() {
  static Inbox* inbox = new Inbox;  // used by the thread until the process ends
  return *inbox;
}

void Accept(int listenFd) {
  int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
    close(fd);  // another user's process has no business with our windows
    return;
  }
  timeval limit{5, 0};  // a peer that connects and says nothing does not hold the listener
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  Incoming in;
  in.from = cred.pid;
  if (!ReadFrame(fd, &in.frame) || in.frame.empty()) {
    close(fd);
    return;
  }
  if (static_cast<RequestKind>(in.frame[0]) == RequestKind::Post) {
    close(fd);  // nobody waits for a posted message
  } else {
    timeval none{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    in.fd = fd;
  }
  Inbox& inbox = I();
  {
    std::lock_guard<std::mutex> lock(inbox.mutex);
    inbox.items.push_back(std::move(in));
    char byte = 1;
    if (write(inbox.signal[1], &byte, 1) < 0) {
      // The pipe is full: it is readable anyway.
    }
  }
  inbox.backend->wake();
}

void Listen(int listenFd) {
  for (;;) {
    pollfd p{listenFd, POLLIN, 0};
    int n = poll(&p, 1, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    Accept(listenFd);
  }
}

}  // namespace

bool StartListener(const std::string& socketPath) {
  Inbox& inbox = I();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  unlink(socketPath.c_str());  // a dead process of the same pid left it
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0 ||
      pipe2(inbox.signal, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(fd);
    return false;
  }
  inbox.listenFd = fd;
  inbox.backend = &host::Backend();
  std::thread(Listen, fd).detach();
  return true;
}

std::vector<Incoming> TakeIncoming() {
  Inbox& inbox = I();
  std::lock_guard<std::mutex> lock(inbox.mutex);
  char bytes[64];
  while (read(inbox.signal[0], bytes, sizeof bytes) > 0) {
  }
  std::vector<Incoming> items;
  items.swap(inbox.items);
  return items;
}

int InboxSignal() { return I().signal[0]; }

}  // namespace w16::session

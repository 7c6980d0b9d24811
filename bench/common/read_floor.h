// The reference of the benchmarks that read a file: the same bytes read in this process through
// one large buffer, the least any reader must do. A process started to read them (cat) would put
// its own start, a millisecond or more, inside the reference, and that is most of it for a small
// file.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <vector>

// The bytes read, or -1 when the file cannot be read.
inline long long ReadWholeFile(const char* path) {
  static std::vector<char> buffer(1 << 20);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long long total = 0;
  ssize_t n;
  while ((n = read(fd, buffer.data(), buffer.size())) > 0) total += n;
  close(fd);
  return n < 0 ? -1 : total;
}

// Stand-ins for host commands (lp, lpstat): shell scripts in a folder of their own, put first on
// PATH for as long as the object lives, so a test decides what a command does and answers.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

class StandInCommands {
 public:
  explicit StandInCommands(const std::string& folder) : bin_(folder + "/bin") {
    path_ = getenv("PATH") ? getenv("PATH") : "";
    std::filesystem::create_directories(bin_);
    setenv("PATH", (bin_ + ":" + path_).c_str(), 1);
  }
  ~StandInCommands() { setenv("PATH", path_.c_str(), 1); }
  StandInCommands(const StandInCommands&) = delete;
  StandInCommands& operator=(const StandInCommands&) = delete;

  // The command `name` as a shell script with this body.
  void Add(const std::string& name, const std::string& body) const {
    std::string file = bin_ + "/" + name;
    std::ofstream(file, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
    chmod(file.c_str(), 0755);
  }

 private:
  std::string bin_, path_;
};

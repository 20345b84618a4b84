/*
 * Makes a uniquely named temporary folder, writes and reads files in binary mode, and deletes the
 * tree on destruction.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace TestSupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The pid separates programs running at once, the counter separates folders within one process,
  // and the random number avoids leftovers under a reused pid.
  auto name =
      "marigold-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd());
  _path = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error-code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(_path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  auto path = _path / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace TestSupport

#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
#include <filesystem>
#include <string>

namespace TestSupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }
  // Writes a file (creating its folders) and returns its path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path _path;
};

// Reads a whole file; empty when it is missing.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace TestSupport

/*
 * Puts text, pictures and copied files on disk. Each writer has MakeParent create missing folders
 * before its own step; false comes with a message naming the path in `error`, which success leaves
 * untouched.
 */
#include "tools/contentgen/Output.h"

#include <fstream>

namespace ContentGen {

namespace {

bool MakeParent(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // The return value is false for a folder that already exists, so `ec` alone decides.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) error = "cannot create " + path.parent_path().string() + ": " + ec.message();
  return !ec;
}

}  // namespace

bool WriteFile(const std::filesystem::path& path, std::string_view content, std::string& error) {
  if (!MakeParent(path, error)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes the buffer, so an error that appears only then, such as a full disk, still
  // reaches the check below.
  out.close();
  if (!out) error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

bool WritePng(const Canvas& canvas, const std::filesystem::path& path, std::string& error) {
  if (!MakeParent(path, error)) return false;
  if (!canvas.SavePng(path)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  if (!MakeParent(to, error)) return false;
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
  return !ec;
}

}  // namespace ContentGen

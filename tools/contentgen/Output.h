#pragma once
// Writing generated files: folders are made as needed; failures come back as an error text.
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/contentgen/Canvas.h"

namespace ContentGen {

bool WriteFile(const std::filesystem::path& path, std::string_view content, std::string& error);
bool WritePng(const Canvas& canvas, const std::filesystem::path& path, std::string& error);
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

}  // namespace ContentGen

#pragma once
// Whether a file of a package is built into the application: the built-in resource
// "BuildinFileManifest" ({"BuildinFiles": [{"PackageName", "FileName", "FileCRC32"}]}), read once.
// Main thread only.
#include <map>
#include <string>

#include "platform/assets/Services.h"

namespace Loom {

class BuildinQueryServices : public Engine::Assets::IBuildinQueryServices {
 public:
  // When set, a built-in file counts only with the same CRC text.
  static inline bool CompareFileCRC = true;

  bool Query(const std::string& packageName, const std::string& fileName, const std::string& fileCRC) override;
};

class StreamingAssetsHelper {
 public:
  struct Element {
    std::string PackageName;
    std::string FileName;
    std::string FileCRC32;
  };
  struct PackageQuery {
    std::map<std::string, Element> Elements;  // by file name
  };

  // Reads the manifest at most once, also when reading it fails (nothing is then built in).
  static void Init();
  static bool FileExists(const std::string& packageName, const std::string& fileName, const std::string& fileCRC32);
  // Forgets the manifest, so that the next query reads it again (tests).
  static void Reset();

 private:
  static inline bool _isInit = false;
  static inline std::map<std::string, PackageQuery> _packages;
};

}  // namespace Loom

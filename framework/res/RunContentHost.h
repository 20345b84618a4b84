#pragma once
// A content host for this run only (the command line's): from the moment it is set it is the main
// and the fallback address of every download, ahead of the stored and the settings asset's
// addresses (GameSetting::GetCdnUrl), and it is never stored, so the next run starts without it.
#include <string>

namespace Loom {

// "" clears it.
void SetRunContentHost(std::string url);
const std::string& RunContentHost();

}  // namespace Loom

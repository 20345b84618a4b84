#pragma once
// The server environment the host runs against; it picks the room record's remote key.
namespace RevadadIvi::Common {

enum class GatewayMode { Release = 1, Qa = 2, Debug = 3 };

}  // namespace RevadadIvi::Common

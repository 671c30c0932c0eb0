#pragma once

namespace remote {

// The settings key of the remote-object layer: "Class Registry" (the class registry
// file) and "Key File" (the shared key of key-authenticated callers).
inline constexpr char kSettingsKey[] = "SOFTWARE\\Velm\\Velm Tarvex\\Remote";

} // namespace remote

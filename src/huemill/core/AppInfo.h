#pragma once
// The names the program registers with Qt at start-up. Settings paths, the
// help collection and the "visit" action all derive from them, so they are
// kept in one place.

namespace AppInfo {

/// Organisation name; QSettings stores under it.
inline constexpr const char* organizationName = "Zerlo";
/// Organisation domain; the web addresses of the program are built from it.
inline constexpr const char* organizationDomain = "huemill.example";
/// Application name.
inline constexpr const char* applicationName = "Huemill";
/// Version shown in the title of the about box and stored in project files.
inline constexpr const char* version = "2.0.0";

} // namespace AppInfo

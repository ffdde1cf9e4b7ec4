// Colours, fonts and resource names of the desktop window.
#pragma once

namespace corvantis {

inline constexpr const char* NAVY = "#1F3864";
inline constexpr const char* BG = "#F4F6FA";
inline constexpr const char* CARD = "#FFFFFF";
inline constexpr const char* EDGE = "#D5DBE6";
inline constexpr const char* MUTED = "#666666";
inline constexpr const char* UI_FONT = "Segoe UI";
inline constexpr const char* LOGO_NAME = "newquenlorlogo.png";
inline constexpr const char* ICON_NAME = "quenlor_icon.ico";

// Placeholders: a distributor sets its own support address and web page here.
inline constexpr const char* SUPPORT_MAIL = "support@example.com";
inline constexpr const char* SUPPORT_URL = "https://www.example.com/support";

inline constexpr const char* STATUS_TEXT_COLOUR = "#404040";
inline constexpr const char* FOOTER_TEXT_COLOUR = "#666666";
inline constexpr const char* LINK_COLOUR = "#1565c0";

}  // namespace corvantis

// Analytics calls forwarded to the shell's analytics class.
#pragma once

#include <string>

class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);
};

// Screen names, one per scene.
namespace AnalyticsScreen {
constexpr const char* MainScreen = "Velmora_MainScreen";
constexpr const char* LevelScreen = "Velmora_LevelScreen";
constexpr const char* SpaView = "Velmora_SpaView";
constexpr const char* HairSalon = "Velmora_HairSalon";
constexpr const char* MakeUpView = "Velmora_MakeUpView";
constexpr const char* DressupView = "Velmora_DressupView";
}  // namespace AnalyticsScreen

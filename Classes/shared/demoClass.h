// The bridge to the Android shell: each operation calls one static Java method.
#pragma once

#include <string>

// The picture the main screen and the dress-up save for sharing; the shell shares it by name.
constexpr const char* kSharedPicture = "Image_Save.png";

class demoClass {
public:
    static void getInstance();
    static void ORLPromotion_ShowMoreButton();
    static void ORLPromotion_HideMoreButton();
    static void ORLPromotion_ShowHomeScreenPopup(bool show);
    // Always passes "13", the one language column the game uses.
    static void My_LanguageCodeIs(int language);
    static void ShowFullScreenAd();
    static void Open_Share_Sheet();
    // Squeezes the running scene for the shell's banner.
    static void ScaleMyView_Global();
};

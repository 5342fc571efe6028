// The native message box: handed to the shell (host), traced as "alert TITLE | TEXT".
#pragma once

#include <functional>
#include <string>

namespace engine {

void messageBox(const char* text, const char* title);

// The host that shows message boxes (the desktop window, the JVM shell). None by default.
using MessageBoxPresenter = std::function<void(const std::string& text, const std::string& title)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace engine

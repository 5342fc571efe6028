// velmora: the game in a desktop window. The mouse is the finger, Escape or Backspace the
// back key, minimising the window sends the game to the background.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "hosts/desktop/WindowHost.h"
#include "hosts/shared/CommandLine.h"
#include "hosts/shared/HostApp.h"
#include "jni/NativeEntries.h"

namespace {

constexpr int kBadInput = 2;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Further behind than this (a stall, a debugger) the loop starts counting afresh instead of
// hurrying to catch up.
constexpr double kMostLag = 0.25;
constexpr int kTouchId = 0;
constexpr int kMaxWindowSide = 16384;
constexpr const char* kUsage =
    "usage: velmora [--assets DIR] [--data DIR] [--size WxH] [--seed N]\n"
    "               [--no-java] [--missing-java CLASS.METHOD]... [--trace]\n"
    "               [--frames N] [--screenshot FILE]\n";

struct Options {
    std::string assets = VELMORA_ASSETS_DIR;
    std::string data;                   // empty: the user's data folder
    hosts::FrameSize windowSize{0, 0};  // 0 x 0: fitted to the screen
    unsigned int seed = 1;
    bool noJava = false;
    std::vector<std::string> missingJava;
    bool trace = false;         // the runner's trace on standard output
    long long frameLimit = -1;  // quit after this many frames
    std::string screenshot;     // the last frame, saved when the window closes
};

bool parseOptions(int argc, char** argv, Options& options, std::string& error, bool& help) {
    hosts::OptionReader reader(argc, argv);
    std::string value;
    while (reader.next()) {
        const std::string& option = reader.name();
        if (option == "--help" || option == "-h") {
            help = true;
            return true;
        }
        if (option == "--no-java" || option == "--trace") {
            (option == "--trace" ? options.trace : options.noJava) = true;
            continue;
        }
        if (option != "--assets" && option != "--data" && option != "--size" &&
            option != "--seed" && option != "--missing-java" && option != "--frames" &&
            option != "--screenshot") {
            error = "unknown option \"" + option + "\"";
            return false;
        }
        if (!reader.value(value, error))
            return false;
        unsigned long long number = 0;
        if (option == "--assets") {
            options.assets = value;
        } else if (option == "--data") {
            options.data = value;
        } else if (option == "--screenshot") {
            options.screenshot = value;
        } else if (option == "--size") {
            if (!hosts::parseFrameSize(value, kMaxWindowSide, options.windowSize)) {
                error = "--size wants WxH in pixels, not \"" + value + "\"";
                return false;
            }
        } else if (option == "--seed") {
            if (!hosts::parseWholeNumber(value, 0xFFFFFFFFull, number)) {
                error = "--seed wants a whole number from 0 to 4294967295, not \"" + value + "\"";
                return false;
            }
            options.seed = static_cast<unsigned int>(number);
        } else if (option == "--frames") {
            if (!hosts::parseWholeNumber(value, 1ull << 40, number) || number == 0) {
                error = "--frames wants a number of frames from 1, not \"" + value + "\"";
                return false;
            }
            options.frameLimit = static_cast<long long>(number);
        } else if (!hosts::isClassDotMethod(value)) {
            error = "--missing-java wants CLASS.METHOD, not \"" + value + "\"";
            return false;
        } else {
            options.missingJava.push_back(value);
        }
    }
    return true;
}

// The user's data folder for the game, made when missing.
std::string userDataFolder() {
    char* path = SDL_GetPrefPath("Tarnwick", "Velmora");
    if (!path)
        return std::string();
    std::string folder = path;
    SDL_free(path);
    return folder;
}

// Turns the window's events into the shell's calls and runs frames at a steady 60 a second.
class DesktopLoop {
public:
    DesktopLoop(hosts::WindowHost& host, hosts::HostApp& app, const Options& options)
        : host_(host), app_(app), options_(options) {}

    // Until the window closes (or the frame limit); false when the screenshot failed.
    bool run();
    unsigned long long framesDrawn() const { return framesDrawn_; }

private:
    // False when the window is to close.
    bool handleEvents();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void waitForNextFrame();

    hosts::WindowHost& host_;
    hosts::HostApp& app_;
    const Options& options_;
    bool quit_ = false;
    bool inBackground_ = false;
    bool fingerDown_ = false;
    unsigned long long framesDrawn_ = 0;
    double deadline_ = 0;
};

bool DesktopLoop::run() {
    deadline_ = host_.now();
    for (;;) {
        const bool open = handleEvents();
        const bool last =
            !open || (options_.frameLimit > 0 &&
                      framesDrawn_ + 1 >= static_cast<unsigned long long>(options_.frameLimit));
        if (inBackground_ && !last) {
            // A minimised app draws nothing; wake up for the event that restores it.
            SDL_WaitEventTimeout(nullptr, 100);
            deadline_ = host_.now();
            continue;
        }
        if (last && !options_.screenshot.empty())
            host_.saveNextFrame(options_.screenshot);
        ++framesDrawn_;
        app_.frame();
        if (last) {
            if (!host_.lastSaveSucceeded())
                std::fprintf(stderr, "velmora: cannot save %s\n", options_.screenshot.c_str());
            return host_.lastSaveSucceeded();
        }
        waitForNextFrame();
    }
}

bool DesktopLoop::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    return !quit_;
}

void DesktopLoop::handleEvent(const SDL_Event& event) {
    float x = 0, y = 0;
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT)
                break;
            host_.windowToPixels(event.button.x, event.button.y, x, y);
            fingerDown_ = true;
            native::touchesBegin(kTouchId, x, y);
            break;
        case SDL_MOUSEMOTION:
            if (!fingerDown_)
                break;
            host_.windowToPixels(event.motion.x, event.motion.y, x, y);
            native::touchesMove(kTouchId, x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_)
                break;
            host_.windowToPixels(event.button.x, event.button.y, x, y);
            fingerDown_ = false;
            native::touchesEnd(kTouchId, x, y);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                 event.key.keysym.sym == SDLK_AC_BACK)) {
                native::keyBack();
            }
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        default:
            break;
    }
}

void DesktopLoop::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            app_.surfaceResized();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!inBackground_) {
                inBackground_ = true;
                native::onPause();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (inBackground_) {
                inBackground_ = false;
                native::onResume();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger cannot stay down on a window that lost the mouse.
            if (fingerDown_) {
                fingerDown_ = false;
                int wx = 0, wy = 0;
                SDL_GetMouseState(&wx, &wy);
                float x = 0, y = 0;
                host_.windowToPixels(wx, wy, x, y);
                native::touchesCancel(kTouchId, x, y);
            }
            break;
        default:
            break;
    }
}

// Every frame is one fixed step of 1/60 s; the loop sleeps for what is left of it.
void DesktopLoop::waitForNextFrame() {
    deadline_ += kFrameSeconds;
    const double now = host_.now();
    if (deadline_ > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(deadline_ - now));
    } else if (now - deadline_ > kMostLag) {
        deadline_ = now;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    bool help = false;
    if (!parseOptions(argc, argv, options, error, help)) {
        std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), kUsage);
        return kBadInput;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "velmora: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (options.data.empty())
        options.data = userDataFolder();
    if (options.data.empty()) {
        std::fprintf(stderr, "velmora: no folder to keep the settings in: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    int status = 0;
    {
        std::unique_ptr<hosts::WindowHost> host =
            hosts::WindowHost::create("Velmora", options.windowSize, error);
        if (!host) {
            std::fprintf(stderr, "velmora: %s\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        hosts::HostApp app(*host);
        DesktopLoop loop(*host, app, options);
        hosts::LaunchSettings launch;
        launch.assetsDir = options.assets;
        launch.writableDir = options.data;
        launch.seed = options.seed;
        launch.noJava = options.noJava;
        launch.missingJava = options.missingJava;
        launch.makeAudio = [] { return std::make_unique<engine::MixerAudioBackend>(); };
        hosts::WindowHost* window = host.get();
        launch.messageBoxes = [window](const std::string& text, const std::string& title) {
            if (!window->showMessage(title, text))
                std::fprintf(stderr, "velmora: %s: %s\n", title.c_str(), text.c_str());
        };
        if (options.trace) {
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            // Stamped with the frames drawn, like the headless runner's trace.
            launch.trace = [&loop](const char* channel, const std::string& text) {
                std::printf("%.3f %s %s\n", static_cast<double>(loop.framesDrawn()) * kFrameSeconds,
                            channel, engine::traceLineText(text).c_str());
            };
        }
        app.launch(std::move(launch));
        if (!loop.run())
            status = 1;

        std::fflush(stdout);
        engine::setTraceSink(nullptr);
        engine::setMessageBoxPresenter(nullptr);
        engine::Director::destroyInstance();
        // The mixer stops SDL's audio; it must go before SDL does.
        engine::AudioEngine::getInstance().setBackend(nullptr);
    }
    SDL_Quit();
    return status;
}

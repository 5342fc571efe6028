// velmora: the game in a desktop window. The mouse is the finger, Escape or Backspace the
// back key, minimising the window sends the game to the background. Every picture the game
// saves is kept in the user's pictures folder with a "saved" card; sharing waits for the
// grown-up's gate.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "hosts/desktop/Gallery.h"
#include "hosts/desktop/ShellOverlay.h"
#include "hosts/desktop/WindowHost.h"
#include "hosts/shared/CommandLine.h"
#include "hosts/shared/HostApp.h"
#include "hosts/shared/SavedPicture.h"
#include "hosts/shared/SessionRecorder.h"
#include "jni/NativeEntries.h"

namespace {

constexpr int kBadInput = 2;
// Further behind than this (a stall, a debugger) the loop starts counting afresh instead of
// hurrying to catch up.
constexpr double kMostLag = 0.25;
constexpr int kTouchId = 0;
constexpr int kMaxWindowSide = 16384;
constexpr const char* kUsage =
    "usage: velmora [--assets DIR] [--data DIR] [--size WxH] [--seed N]\n"
    "               [--no-java] [--missing-java CLASS.METHOD]... [--trace]\n"
    "               [--frames N] [--screenshot FILE] [--record FILE] [--pictures DIR]\n"
    "               [--redraw changed|full]\n";
// Where a session is recorded without --record, in the data folder.
constexpr const char* kDefaultRecording = "last-session.script";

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
    std::string record;         // the session as a runner script; empty: in the data folder
    std::string pictures;       // the gallery's folder; empty: Velmora/ in the pictures folder
    bool redrawFull = false;    // every frame drawn whole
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
            option != "--screenshot" && option != "--record" && option != "--pictures" &&
            option != "--redraw") {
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
        } else if (option == "--pictures") {
            if (value.empty()) {
                error = "--pictures needs a folder";
                return false;
            }
            options.pictures = value;
        } else if (option == "--screenshot") {
            options.screenshot = value;
        } else if (option == "--record") {
            if (value.empty()) {
                error = "--record needs a file";
                return false;
            }
            options.record = value;
        } else if (option == "--size") {
            if (!hosts::parseFrameSize(value, kMaxWindowSide, options.windowSize)) {
                error = "--size wants WxH in pixels, not \"" + value + "\"";
                return false;
            }
        } else if (option == "--seed") {
            if (!hosts::readSeedOption(value, options.seed, error))
                return false;
        } else if (option == "--redraw") {
            if (!hosts::readRedrawOption(value, options.redrawFull, error))
                return false;
        } else if (option == "--frames") {
            if (!hosts::parseWholeNumber(value, 1ull << 40, number) || number == 0) {
                error = "--frames wants a number of frames from 1, not \"" + value + "\"";
                return false;
            }
            options.frameLimit = static_cast<long long>(number);
        } else if (!hosts::readMissingJavaOption(value, options.missingJava, error)) {
            return false;
        }
    }
    return true;
}

// The user's data folder for the game, made when missing.
std::string userDataFolder() {
    // SDL allocates this string and the caller has to release it with SDL_free, hence the copy
    // first. On failure the empty result makes main stop with a message.
    char* path = SDL_GetPrefPath("Tarnwick", "Velmora");
    if (!path)
        return std::string();
    std::string folder = path;
    SDL_free(path);
    return folder;
}

// Where the recording is, for the crash report: set once, read by the signal handler.
char g_recordingNote[4096];

// Runs inside a signal handler or a sanitizer's last moments, when the heap or stdio may be broken
// or locked. It therefore uses only a static buffer and a bare write(), with no allocation and no
// printf. The buffer starts zeroed, so nothing is printed until a recording has been opened.
extern "C" void sayWhereTheRecordingIs() {
    if (g_recordingNote[0])
        (void)!::write(STDERR_FILENO, g_recordingNote, std::strlen(g_recordingNote));
}

// The sanitizers' hook when a report ends the process (present only in sanitizer builds).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

// After the note, the default action is put back and the signal raised again, so the process still
// ends by that signal and its parent sees the real cause. Without the reset, the raise would lead
// back into this handler.
extern "C" void reportCrash(int signal) {
    sayWhereTheRecordingIs();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The note is formatted in full before a handler is installed, because the handler can't do it. A
// very long path is cut to fit the buffer, which stays terminated.
void sayWhereTheRecordingIsOnCrash(const std::string& path) {
    std::snprintf(g_recordingNote, sizeof g_recordingNote,
                  "velmora: this session is recorded in %s; replay it with velmora-headless "
                  "(the command is on its first lines)\n",
                  path.c_str());
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, reportCrash);
    // The weak symbol has a null address when no sanitizer is linked in, so it must be tested
    // before the call.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(sayWhereTheRecordingIs);
}

// Turns the window's events into the shell's calls and runs frames at a steady 60 a second.
class DesktopLoop {
public:
    DesktopLoop(hosts::WindowHost& host, hosts::HostApp& app, const Options& options,
                hosts::SessionRecorder& recorder, hosts::ShellOverlay& overlay,
                const hosts::Gallery& gallery)
        : host_(host),
          app_(app),
          options_(options),
          recorder_(recorder),
          overlay_(overlay),
          gallery_(gallery) {}

    // Until the window closes (or the frame limit); false when the screenshot failed.
    bool run();
    // Goes up just before a frame is drawn, so during a frame the count already includes it.
    unsigned long long framesDrawn() const { return framesDrawn_; }

    // The engine wrote a picture: the gallery keeps it, the card shows it.
    void pictureSaved(const hosts::SavedPicture& picture);
    // The game asks the shell to share its picture: after the grown-up's gate, the gallery's
    // folder opens in the desktop's file manager, from where a grown-up sends it on.
    void shareRequested();

private:
    // False when the window is to close.
    bool handleEvents();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void waitForNextFrame();
    // The shell's touch call, recorded.
    void touch(const char* command, void (*deliver)(int, float, float), float x, float y);
    // Back key and lifecycle, recorded.
    void shellCall(const char* command, void (*deliver)());

    hosts::WindowHost& host_;
    hosts::HostApp& app_;
    const Options& options_;
    hosts::SessionRecorder& recorder_;
    hosts::ShellOverlay& overlay_;
    const hosts::Gallery& gallery_;
    std::string lastKept_;  // the gallery's newest picture
    bool quit_ = false;
    // Set while the game is paused; it keeps onPause and onResume strictly paired when SDL sends
    // several window events in a row.
    bool inBackground_ = false;
    // True between a "down" and its "up" or "cancel"; moves and releases outside that span are
    // dropped.
    bool fingerDown_ = false;
    unsigned long long framesDrawn_ = 0;
    // When the next frame is due, on the clock of host_.now().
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
        overlay_.update(host_.now());
        app_.frame();
        if (last) {
            recorder_.finish(framesDrawn_);
            if (!host_.lastSaveSucceeded())
                std::fprintf(stderr, "velmora: cannot save %s\n", options_.screenshot.c_str());
            return host_.lastSaveSucceeded();
        }
        waitForNextFrame();
    }
}

// Empties the whole queue before a frame; events behind a quit are still delivered.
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
            if (overlay_.gateOpen()) {
                overlay_.pointerDown(x, y, host_.now());
                break;
            }
            fingerDown_ = true;
            touch("down", native::touchesBegin, x, y);
            break;
        case SDL_MOUSEMOTION:
            host_.windowToPixels(event.motion.x, event.motion.y, x, y);
            if (overlay_.gateOpen()) {
                overlay_.pointerMove(x, y, host_.now());
                // The game's finger, if one was down when the gate came, is the platform's
                // to cancel.
                if (fingerDown_) {
                    fingerDown_ = false;
                    touch("cancel", native::touchesCancel, x, y);
                }
                break;
            }
            if (!fingerDown_)
                break;
            touch("move", native::touchesMove, x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT)
                break;
            host_.windowToPixels(event.button.x, event.button.y, x, y);
            if (overlay_.gateOpen() && !fingerDown_) {
                overlay_.pointerUp(x, y);
                break;
            }
            if (!fingerDown_)
                break;
            fingerDown_ = false;
            touch("up", native::touchesEnd, x, y);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                 event.key.keysym.sym == SDLK_AC_BACK)) {
                // With the gate open, the back key refuses it; the game hears nothing.
                if (overlay_.gateOpen())
                    overlay_.refuse();
                else
                    shellCall("back", native::keyBack);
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
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            app_.surfaceResized();
            // Touches are recorded in design points, which no frame size changes: the replay
            // keeps its frame.
            const hosts::FrameSize size = host_.frameSize();
            recorder_.event(framesDrawn_, "# the window is now " + std::to_string(size.width) +
                                              "x" + std::to_string(size.height));
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!inBackground_) {
                inBackground_ = true;
                shellCall("background", native::onPause);
            }
            break;
        // A minimised window may come back maximised, so both events resume the game. The flag
        // filters out an ordinary maximise, which follows no pause.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (inBackground_) {
                inBackground_ = false;
                shellCall("foreground", native::onResume);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger cannot stay down on a window that lost the mouse.
            if (fingerDown_) {
                fingerDown_ = false;
                int wx = 0, wy = 0;
                // A focus event carries no position, so the mouse is asked for its last one.
                SDL_GetMouseState(&wx, &wy);
                float x = 0, y = 0;
                host_.windowToPixels(wx, wy, x, y);
                touch("cancel", native::touchesCancel, x, y);
            }
            break;
        default:
            break;
    }
}

void DesktopLoop::touch(const char* command, void (*deliver)(int, float, float), float x, float y) {
    recorder_.touch(framesDrawn_, command, x, y, host_.frameSize());
    deliver(kTouchId, x, y);
}

void DesktopLoop::shellCall(const char* command, void (*deliver)()) {
    recorder_.event(framesDrawn_, command);
    deliver();
}

void DesktopLoop::pictureSaved(const hosts::SavedPicture& picture) {
    std::string error;
    const std::string kept = gallery_.keep(options_.data, picture.file, std::time(nullptr), error);
    if (kept.empty()) {
        std::fprintf(stderr, "velmora: the picture is not in the gallery: %s\n", error.c_str());
        return;
    }
    lastKept_ = kept;
    overlay_.showCard(kept, host_.now());
}

void DesktopLoop::shareRequested() {
    overlay_.askGrownUp([this](bool passed) {
        // Refused: nothing is shared and the game hears nothing, as from a share sheet
        // closed without a choice.
        if (!passed || lastKept_.empty())
            return;
        // The command and its one argument, our own folder, go to the program as they are:
        // no shell reads them.
        const std::string folder = gallery_.folder();
        char program[] = "xdg-open";
        std::vector<char> argument(folder.begin(), folder.end());
        argument.push_back('\0');
        char* argv[] = {program, argument.data(), nullptr};
        pid_t child = 0;
        if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "velmora: no file manager to share %s from (xdg-open)\n",
                         lastKept_.c_str());
            return;
        }
        // xdg-open hands the folder over and exits; nobody waits for it but this thread.
        std::thread([child] {
            int status = 0;
            ::waitpid(child, &status, 0);
        }).detach();
        shellCall("native saveShareCallback", native::saveShareCallback);
    });
}

// Every frame is one fixed step of the director's interval; the loop sleeps for what is left
// of it.
void DesktopLoop::waitForNextFrame() {
    deadline_ += engine::Director::getInstance().getAnimationInterval();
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
        hosts::SessionRecorder recorder;
        const std::string recording =
            options.record.empty()
                ? (std::filesystem::path(options.data) / kDefaultRecording).string()
                : options.record;
        hosts::RecordedLaunch recorded;
        recorded.seed = options.seed;
        recorded.noJava = options.noJava;
        recorded.missingJava = options.missingJava;
        if (recorder.open(recording, "the velmora window", recorded, host->frameSize())) {
            sayWhereTheRecordingIsOnCrash(recording);
        } else {
            std::fprintf(stderr, "velmora: cannot record the session in %s\n", recording.c_str());
        }
        const std::string picturesFolder = hosts::userPicturesFolder();
        if (options.pictures.empty() && !picturesFolder.empty())
            options.pictures = (std::filesystem::path(picturesFolder) / "Velmora").string();
        const hosts::Gallery gallery(options.pictures);
        hosts::ShellOverlay overlay(options.assets);
        host->setOverlay([&overlay, window = host.get()](hosts::FrameSize size) {
            overlay.draw(size, window->now());
        });
        DesktopLoop loop(*host, app, options, recorder, overlay, gallery);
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
        if (options.trace)
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
        const bool trace = options.trace;
        launch.trace = [&loop, trace](const char* channel, const std::string& text) {
            // Stamped with the frames drawn, like the headless runner's trace.
            if (trace)
                std::printf("%.3f %s %s\n",
                            static_cast<double>(loop.framesDrawn()) *
                                engine::Director::getInstance().getAnimationInterval(),
                            channel, engine::traceLineText(text).c_str());
            hosts::SavedPicture picture;
            if (hosts::readSavedPicture(channel, text, picture))
                loop.pictureSaved(picture);
        };
        // The simulated shell's calls: the share sheet is the shell's to answer; the window
        // shows no adverts and no promotion.
        launch.shellCalls = [&loop](const std::string& className, const std::string& methodName,
                                    const std::vector<std::string>&) {
            if (className == "com/plumvale/jni/AndroidJNI" && methodName == "SaveImageAndroidJNI")
                loop.shareRequested();
        };
        app.launch(std::move(launch));
        host->useRedraw(options.redrawFull);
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

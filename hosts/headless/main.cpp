// velmora-headless: the whole game without a window, on a deterministic clock, driven by a
// script, printing what the game does as a trace on standard output.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/ScriptRunner.h"
#include "hosts/shared/CommandLine.h"
#include "hosts/shared/HostApp.h"
#include "hosts/shared/Script.h"
#include "shared/Activities.h"

namespace {

// Exit status for input the user can correct: options, the assets folder or the script. Failures
// to set up the run, such as a missing GL context, exit with 1 instead.
constexpr int kBadInput = 2;
constexpr const char* kUsage =
    "usage: velmora-headless [--script FILE] [--assets DIR] [--data DIR] [--frame WxH]\n"
    "                        [--seed N] [--draw needed|all] [--redraw changed|full]\n"
    "                        [--no-java] [--missing-java CLASS.METHOD]...\n"
    "                        [--frame-hashes FILE]\n"
    "       velmora-headless --activities\n";

// An interrupted run stops between frames, so that its temporary data folder is removed.
volatile std::sig_atomic_t g_stopSignal = 0;

// Does no more than store the number, since little else is allowed inside a signal handler.
// ScriptRunner polls the variable between steps, and main later builds the exit status from it.
void requestStop(int signal) {
    g_stopSignal = signal;
}

struct Options {
    std::string script = "-";
    std::string assets = VELMORA_ASSETS_DIR;
    std::string data;  // empty: a new temporary folder
    hosts::FrameSize frame{768, 1024};
    unsigned int seed = 1;
    // Rasterise every frame, not only those a shot reads.
    bool drawAll = false;
    // Draw every frame whole, not only where it changed.
    bool redrawFull = false;
    // One line per rasterised frame with a hash of its pixels; empty: none.
    std::string frameHashes;
    bool noJava = false;
    std::vector<std::string> missingJava;
    // Print the activities' table, one JSON object a line, and run nothing.
    bool listActivities = false;
};

// False with the reason when the command line cannot be read.
bool parseOptions(int argc, char** argv, Options& options, std::string& error, bool& help) {
    // Values are written into `options` as they are read, so after a failure it may be partly
    // filled and must not be used. When an option is repeated the later value wins, except for
    // --missing-java, which collects them.
    hosts::OptionReader reader(argc, argv);
    std::string value;
    while (reader.next()) {
        const std::string& option = reader.name();
        // Returns at once, so options after --help are neither read nor checked.
        if (option == "--help" || option == "-h") {
            help = true;
            return true;
        }
        // The two plain flags are handled before a value is asked for; otherwise they would
        // swallow the next word of the command line.
        if (option == "--activities") {
            options.listActivities = true;
            continue;
        }
        if (option == "--no-java") {
            options.noJava = true;
            continue;
        }
        // The name is checked before its value is fetched, so an unknown option at the end of the
        // line is reported as unknown and not as lacking a value. A new option that takes a value
        // must be added both here and to the chain below, whose last branch takes whatever is left
        // to be --missing-java.
        if (option != "--script" && option != "--assets" && option != "--data" &&
            option != "--frame" && option != "--seed" && option != "--draw" &&
            option != "--redraw" && option != "--frame-hashes" && option != "--missing-java") {
            error = "unknown option \"" + option + "\"";
            return false;
        }
        if (!reader.value(value, error))
            return false;
        if (option == "--script") {
            options.script = value;
        } else if (option == "--assets") {
            options.assets = value;
        } else if (option == "--data") {
            // An empty string in `options.data` stands for "make a temporary folder", so an
            // explicitly empty value is refused here and cannot be mistaken for that default.
            if (value.empty()) {
                error = "--data needs a folder";
                return false;
            }
            options.data = value;
        } else if (option == "--frame") {
            if (!hosts::parseFrameSize(value, hosts::kMaxSurfaceSide, options.frame)) {
                error = "--frame wants WxH in pixels (1 to " +
                        std::to_string(hosts::kMaxSurfaceSide) + " each), not \"" + value + "\"";
                return false;
            }
        } else if (option == "--seed") {
            if (!hosts::readSeedOption(value, options.seed, error))
                return false;
        } else if (option == "--draw") {
            if (value != "needed" && value != "all") {
                error = "--draw wants needed or all, not \"" + value + "\"";
                return false;
            }
            options.drawAll = value == "all";
        } else if (option == "--redraw") {
            if (!hosts::readRedrawOption(value, options.redrawFull, error))
                return false;
        } else if (option == "--frame-hashes") {
            // Refused for the same reason as an empty --data: empty already means that no hashes
            // are written.
            if (value.empty()) {
                error = "--frame-hashes needs a file";
                return false;
            }
            options.frameHashes = value;
        } else if (!hosts::readMissingJavaOption(value, options.missingJava, error)) {
            return false;
        }
    }
    return true;
}

// Fills `text` from standard input when the path is "-", otherwise from the file. The stream
// buffer iterators copy raw characters, so line breaks and blanks reach the parser as they were
// typed.
bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    return hosts::readWholeFile(path, text);
}

// The default writable folder: new, empty, and gone when the runner ends.
class TemporaryFolder {
public:
    // Sets `path_` only on success, which is how the destructor knows whether there is a folder to
    // remove.
    bool create(std::string& error) {
        std::error_code code;
        std::filesystem::path base = std::filesystem::temp_directory_path(code);
        if (code)
            base = "/tmp";
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and
        // after the call it holds the real folder name.
        std::string pattern = (base / "velmora-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary data folder in " + base.string();
            return false;
        }
        path_ = pattern;
        return true;
    }
    // Removes the folder with all its contents. The overload taking an error code is used so that
    // a failed removal does not throw out of a destructor.
    ~TemporaryFolder() {
        if (path_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

// Checks all input first, then sets up folder, hash file, host and app, plays the script and tears
// down. The order of the locals matters: they are destroyed in reverse, so the app goes before the
// host it refers to, and the temporary folder goes last.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    bool help = false;
    if (!parseOptions(argc, argv, options, error, help)) {
        std::fprintf(stderr, "velmora-headless: %s\n%s", error.c_str(), kUsage);
        return kBadInput;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Comes before the assets and script checks, so the table can be printed without either.
    if (options.listActivities) {
        for (int i = 0; i < kActivityCount; ++i)
            std::printf("%s\n", activityJson(kActivities[i]).c_str());
        return 0;
    }
    // The hint about the build target is added only when the path is the built-in default, not one
    // given with --assets.
    if (!std::filesystem::is_directory(options.assets)) {
        std::fprintf(stderr, "velmora-headless: the assets folder %s does not exist%s\n",
                     options.assets.c_str(),
                     options.assets == VELMORA_ASSETS_DIR ? " (build the target `assets`)" : "");
        return kBadInput;
    }

    // The whole script is read and checked before anything of it runs.
    std::string scriptText;
    if (!readScript(options.script, scriptText)) {
        std::fprintf(stderr, "velmora-headless: cannot read the script %s\n",
                     options.script.c_str());
        return kBadInput;
    }
    std::vector<hosts::ScriptCommand> commands;
    if (!hosts::parseScript(scriptText, commands, error)) {
        std::fprintf(stderr, "velmora-headless: %s: %s\n",
                     options.script == "-" ? "standard input" : options.script.c_str(),
                     error.c_str());
        return kBadInput;
    }

    // From here on a stop signal ends the run between two frames, and the temporary folder
    // goes with it.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, requestStop);

    TemporaryFolder temporaryData;
    // A folder given with --data skips this, so `temporaryData` stays empty and its destructor
    // leaves the user's folder in place.
    if (options.data.empty()) {
        if (!temporaryData.create(error)) {
            std::fprintf(stderr, "velmora-headless: %s\n", error.c_str());
            return 1;
        }
        options.data = temporaryData.path();
    }

    // Stays null without --frame-hashes, which the runner takes as a request for no hashes.
    std::FILE* frameHashes = nullptr;
    if (!options.frameHashes.empty()) {
        frameHashes = std::fopen(options.frameHashes.c_str(), "w");
        if (!frameHashes) {
            std::fprintf(stderr, "velmora-headless: cannot write %s\n",
                         options.frameHashes.c_str());
            return 1;
        }
    }

    std::unique_ptr<hosts::HeadlessHost> host = hosts::HeadlessHost::create(options.frame, error);
    if (!host) {
        std::fprintf(stderr, "velmora-headless: no GL context: %s\n", error.c_str());
        return 1;
    }

    // The trace is the runner's only output: one line per event, seen as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    hosts::HostApp app(*host);
    hosts::LaunchSettings launch;
    launch.assetsDir = options.assets;
    launch.writableDir = options.data;
    launch.seed = options.seed;
    launch.makeAudio = [] { return std::make_unique<engine::SilentAudioBackend>(); };
    // The trace lambda keeps this bare pointer, so the host must outlive the trace sink. It does:
    // the sink is cleared below, while the host lives until main returns.
    const hosts::HeadlessHost* clock = host.get();
    // Each line is stamped with the simulated time, not the wall clock. With a frame interval of
    // 1/60 s, for example, an event in the 30th frame carries 30 * 1/60 = 0.5.
    launch.trace = [clock](const char* channel, const std::string& text) {
        hosts::printTraceLine(stdout, clock->now(), channel, text);
    };
    launch.noJava = options.noJava;
    launch.missingJava = options.missingJava;
    app.launch(std::move(launch));

    engine::Director::getInstance().getRenderer().setRedraw(
        options.redrawFull ? engine::Renderer::Redraw::Full : engine::Renderer::Redraw::Changed);
    hosts::ScriptRunner runner(*host, app, g_stopSignal);
    runner.setDrawEveryFrame(options.drawAll);
    runner.setFrameHashes(frameHashes);
    // False means that a signal ended the run, so `g_stopSignal` is then not zero.
    const bool completed = runner.run(commands);
    if (frameHashes)
        std::fclose(frameHashes);

    // What the teardown does is not part of the run.
    std::fflush(stdout);
    // The sink is cleared before the director is destroyed, so that nothing from the teardown
    // reaches the trace. The director in turn goes while the host still holds the GL context.
    engine::setTraceSink(nullptr);
    engine::Director::destroyInstance();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    // Follows the shell convention for a run ended by a signal: SIGINT (2) gives 130 and SIGTERM
    // (15) gives 143.
    return completed ? 0 : 128 + g_stopSignal;
}

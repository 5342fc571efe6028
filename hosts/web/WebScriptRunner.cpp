#include "hosts/web/WebScriptRunner.h"

#include <emscripten/emscripten.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/web/PageBridge.h"

namespace hosts {
namespace {

// While a script plays, one frame in this many reaches the canvas, so that the page shows
// where the script is; the others are updated and batched but not rasterised.
constexpr long long kShownFrameEvery = 6;

}  // namespace

WebScriptRunner::WebScriptRunner(WebHost& host, HostApp& app, std::vector<ScriptCommand> commands)
    : host_(host), player_(*this, app, std::move(commands)) {}

WebScriptRunner::~WebScriptRunner() {
    engine::Director::getInstance().getRenderer().setScreenDrawing(true);
}

bool WebScriptRunner::drawsFrame(const FrameUse& use) {
    // A shot reads the drawing buffer, which holds only what this frame draws.
    if (use.readByShot)
        engine::Director::getInstance().getRenderer().forgetScreenContents();
    return use.readByShot || use.endsScript || ++framesRun_ % kShownFrameEvery == 0;
}

void WebScriptRunner::resizeSurface(FrameSize size) {
    host_.resize(size);
    page::canvasResized();
}

void WebScriptRunner::saveShot(const ScriptCommand& command) {
    page::saveShot(command.text);
}

bool WebScriptRunner::advance(double seconds) {
    const double end = emscripten_get_now() + seconds * 1000.0;
    while (!player_.step()) {
        if (emscripten_get_now() >= end)
            break;
    }
    return finished();
}

}  // namespace hosts

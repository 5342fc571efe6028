/*
 * Lets nodes be drawn into a texture, shows that texture through a child sprite, and reads it back
 * to save it as a picture. Drawing goes between begin() and end(), which point the renderer at the
 * framebuffer and back; the framebuffer is made at init if GL is ready, otherwise at the first
 * begin(). GL names count only within the generation they were made in. A registry of live objects
 * lets the static calls renew them all: keepAllContents() while the old context still works, then
 * recreateAllGL() in the new one, or remakeAllGL() to move to new names within a context.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/data/FileUtils.h"
#include "engine/data/JsonWriter.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// The pointers are not owned. An object enters at the end of a successful initWithSize and leaves
// in its destructor, so the static loops meet only complete, live objects.
std::vector<RenderTexture*>& registry() {
    static std::vector<RenderTexture*> live;
    return live;
}

// A name for a file in the writable folder: no absolute paths, no climbing out of it.
bool isPlainWritableName(const std::string& name) {
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    // Checks each piece between slashes. "a/../b" is refused for its second piece, while "a..b"
    // and "..." pass, since only a piece that is exactly ".." climbs. After the last piece `start`
    // becomes size + 1, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// The result is autoreleased: a caller that wants to keep it must retain it or add it to a parent.
// A failed init gives nullptr.
RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() {
    auto& live = registry();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The framebuffer goes before the texture attached to it. `texture_` is tested because init
    // may have stopped before making it.
    deleteFramebuffer();
    if (texture_)
        texture_->release();
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("A render texture needs a positive size, not %d x %d", width, height);
        return false;
    }
    if (!Node::init())
        return false;
    width_ = width;
    height_ = height;
    // This reference belongs to the render texture and is released in its destructor.
    texture_ = new Texture2D();
    texture_->width_ = width;
    texture_->height_ = height;
    texture_->renderTarget_ = true;
    // The result is not needed here: without a GL context this fails, and begin() tries again
    // through ensureFramebuffer().
    createFramebuffer();
    sprite_ = Sprite::createWithTexture(texture_);
    addChild(sprite_);
    registry().push_back(this);
    return true;
}

void RenderTexture::deleteFramebuffer() {
    // A name from an earlier generation went with its context and may now belong to something
    // else, so it is only forgotten, not deleted.
    if (fbo_ && fboGeneration_ == currentGLGeneration() && glstate::isContextReady()) {
        // GL drops its binding when a bound framebuffer is deleted, but the state cache would go
        // on holding the old name and could skip a later bind. Binding the screen first keeps the
        // two in step.
        if (glstate::boundFramebuffer() == fbo_) {
            // May run while the director itself is being torn down: never make a new one.
            Director* director = Director::getExistingInstance();
            glstate::bindFramebuffer(director ? director->getRenderer().getScreenFramebuffer() : 0);
        }
        glDeleteFramebuffers(1, &fbo_);
    }
    fbo_ = 0;
}

bool RenderTexture::createFramebuffer() {
    deleteFramebuffer();
    if (!texture_->upload())
        return false;  // no GL context yet: made on first begin
    return attachFramebuffer();
}

// Needs `texture_` to have its GL name already. The earlier binding is put back before the status
// is judged, so neither outcome disturbs what was being drawn into.
bool RenderTexture::attachFramebuffer() {
    const GLuint previous = glstate::boundFramebuffer();
    glGenFramebuffers(1, &fbo_);
    glstate::bindFramebuffer(fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name_, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glstate::bindFramebuffer(previous);
    fboGeneration_ = currentGLGeneration();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("A render texture of %d x %d cannot be drawn into (framebuffer status 0x%04x)", width_,
            height_, status);
        glDeleteFramebuffers(1, &fbo_);
        // Zero makes the next begin() try again.
        fbo_ = 0;
        return false;
    }
    return true;
}

// The texture and the framebuffer must both be of the current generation; if either is stale, both
// are renewed.
bool RenderTexture::ensureFramebuffer() {
    if (fbo_ && fboGeneration_ == currentGLGeneration() &&
        texture_->glGeneration_ == currentGLGeneration() && texture_->name_)
        return true;
    return createFramebuffer();
}

// The sprite's centre, carried into the parent's space, with the texture's unscaled size around
// it. With the sprite at (0, 0) and an unturned, unscaled node at (300, 200), a 200 x 100 texture
// captures x 200 to 400 and y 150 to 250. Scaling or turning the node never changes the size of
// this area.
Rect RenderTexture::capturedRect() const {
    const Vec2 centre = getNodeToParentTransform().apply(sprite_->getPosition());
    return Rect(centre.x - width_ * 0.5f, centre.y - height_ * 0.5f, static_cast<float>(width_),
                static_cast<float>(height_));
}

// The sprite holds the blend function, so it governs how the texture is shown, not how nodes are
// drawn into it.
void RenderTexture::setBlendFunc(BlendFunc blend) {
    sprite_->setBlendFunc(blend);
}

BlendFunc RenderTexture::getBlendFunc() const {
    return sprite_->getBlendFunc();
}

void RenderTexture::appendDumpFields(std::string& out) const {
    Node::appendDumpFields(out);
    const BlendFunc blend = getBlendFunc();
    appendJsonKey(out, "blend");
    appendJsonNumbers(out, blend.src, blend.dst);
}

// Can decline without a word, when the renderer is not set up or the framebuffer cannot be made.
// `begun_` is the only sign of success, and the other methods test it. Calls do not nest: a second
// begin() changes nothing, and the first end() closes.
void RenderTexture::begin() {
    if (begun_)
        return;
    Renderer& renderer = Director::getInstance().getRenderer();
    if (!renderer.isInitialized() || !ensureFramebuffer())
        return;
    renderer.beginTarget(fbo_, width_, height_, capturedRect(), true, texture_);
    begun_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // If begin() declined, the renderer still points at another target, which a clear would wipe.
    if (begun_)
        Director::getInstance().getRenderer().clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (begun_) {
        Director::getInstance().getRenderer().clear(r, g, b, a);
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::end() {
    if (!begun_)
        return;
    Renderer& renderer = Director::getInstance().getRenderer();
    // A mask left restricted would spoil every later draw, on screen too.
    renderer.setColorMask(true, true, true, true);
    renderer.endTarget();
    begun_ = false;
}

void RenderTexture::visit(Node* node) {
    if (!node)
        return;
    // Between begin() and end() several nodes can share one pass; a lone call opens and closes its
    // own.
    const bool wrap = !begun_;
    if (wrap)
        begin();
    if (!begun_)
        return;
    // The node's own transform only, in the space the texture captures.
    node->visit(Director::getInstance().getRenderer(), AffineTransform::identity(), true);
    // What it cached is not its place on screen: the next frame computes that again.
    node->worldDirty_ = true;
    if (wrap)
        end();
}

// The mask is set on the renderer and not remembered here. It lasts until it is set again or end()
// lifts it.
void RenderTexture::setColorMask(bool r, bool g, bool b, bool a) {
    Director::getInstance().getRenderer().setColorMask(r, g, b, a);
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                          bool parentDirty) {
    // Drawn into itself it would read the texture it writes.
    if (begun_)
        return;
    Node::visit(renderer, parentToWorld, parentDirty);
}

bool RenderTexture::readRawPixels(std::vector<unsigned char>& rgba) const {
    Renderer& renderer = Director::getInstance().getRenderer();
    if (!renderer.isInitialized() || !fbo_ || fboGeneration_ != currentGLGeneration())
        return false;
    // Draws still queued in the renderer have to reach their target before the pixels are read.
    renderer.flush();
    const GLuint previous = glstate::boundFramebuffer();
    glstate::bindFramebuffer(fbo_);
    rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    // Old error flags are cleared so that the check below speaks for this read alone.
    glstate::clearErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const bool ok = glGetError() == GL_NO_ERROR;
    glstate::bindFramebuffer(previous);
    return ok;
}

// Gives straight colours, as the picture savers expect, with GL's row 0 first; saveToFile writes
// that row as the top one.
bool RenderTexture::readPixels(std::vector<unsigned char>& rgba) const {
    if (!readRawPixels(rgba))
        return false;
    // The texture holds premultiplied colours. Pixels with no alpha keep theirs: an erased
    // snapshot still carries its colours there.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        // Undoes the premultiplication, rounding to nearest: colour 64 at alpha 128 gives (16320 +
        // 64) / 128 = 128. A colour greater than its alpha would pass 255 and is capped.
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] =
                static_cast<unsigned char>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
    return true;
}

bool RenderTexture::saveToFile(const std::string& name, Format format) {
    if (!isPlainWritableName(name)) {
        log("Cannot save \"%s\": not a file name inside the writable folder", name.c_str());
        return false;
    }
    std::vector<unsigned char> rgba;
    if (!readPixels(rgba)) {
        log("Cannot save \"%s\": the render texture has no pictures to read", name.c_str());
        return false;
    }
    const std::string path = FileUtils::getInstance().getWritablePath() + name;
    const bool saved = format == Format::PNG ? savePng(path, rgba.data(), width_, height_)
                                             : saveJpeg(path, rgba.data(), width_, height_);
    if (!saved) {
        log("Cannot save \"%s\": writing the file failed", name.c_str());
        return false;
    }
    trace("file", name + (format == Format::PNG ? " PNG " : " JPEG ") + std::to_string(width_) +
                      "x" + std::to_string(height_));
    return true;
}

// A save in progress has such a file as well, so this must not run during one.
void RenderTexture::removeUnfinishedSaves() {
    const std::string folder = FileUtils::getInstance().getWritablePath();
    if (folder.empty())
        return;
    const std::string suffix = kUnfinishedPictureSuffix;
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    // Names are gathered first and deleted afterwards, so the folder does not change while it is
    // being walked.
    std::vector<std::filesystem::path> unfinished;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!endsWith(name, suffix) || !it->is_regular_file(error))
            continue;
        // Only what a picture save writes: "NAME.png.part", "NAME.jpg.part".
        const std::string picture = name.substr(0, name.size() - suffix.size());
        if (endsWith(picture, ".png") || endsWith(picture, ".jpg") || endsWith(picture, ".jpeg"))
            unfinished.push_back(it->path());
    }
    for (const std::filesystem::path& path : unfinished) {
        const std::string name = path.filename().string();
        std::error_code removed;
        if (std::filesystem::remove(path, removed)) {
            log("Removed \"%s\", left by a picture save that did not finish; \"%s\" is as the "
                "last whole save left it",
                name.c_str(), name.substr(0, name.size() - suffix.size()).c_str());
        } else {
            log("Cannot remove \"%s\", left by a picture save that did not finish: %s",
                name.c_str(), removed.message().c_str());
        }
    }
}

// Takes the raw premultiplied pixels, since they go back into the texture and a conversion there
// and back would lose precision. If the read fails, `pixels_` stays as it was.
void RenderTexture::keepContents() {
    std::vector<unsigned char> raw;
    if (readRawPixels(raw))
        texture_->pixels_ = std::move(raw);
}

void RenderTexture::recreateGL() {
    createFramebuffer();
    // Kept contents served their one purpose; a render texture keeps no copy while it runs.
    std::vector<unsigned char>().swap(texture_->pixels_);
}

void RenderTexture::remakeGL() {
    // The old framebuffer refers to the texture name about to be replaced, so it goes first and a
    // new one is attached to the new name.
    deleteFramebuffer();
    if (texture_->copyIntoNewName()) {
        attachFramebuffer();
    } else {
        // Nothing to copy from (never drawn in this context): as after a lost context.
        recreateGL();
    }
}

void RenderTexture::remakeAllGL() {
    for (RenderTexture* rt : registry()) rt->remakeGL();
}

void RenderTexture::recreateAllGL() {
    for (RenderTexture* rt : registry()) rt->recreateGL();
}

void RenderTexture::keepAllContents() {
    for (RenderTexture* rt : registry()) rt->keepContents();
}

}  // namespace engine

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Textures alive now; reloading after a lost context walks it.
std::vector<Texture2D*>& registry() {
    static std::vector<Texture2D*> live;
    return live;
}

// GL refuses a texture larger than its limit, and a sprite of it draws nothing: say which
// picture it is (once, when it is read).
void warnIfBeyondTextureLimit(const std::string& picture, int width, int height) {
    if (!glstate::isContextReady())
        return;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit > 0 && (width > limit || height > limit)) {
        log("Picture \"%s\" is %d x %d pixels, larger than this GL's texture limit of %d; it "
            "draws nothing",
            picture.c_str(), width, height, static_cast<int>(limit));
    }
}

}  // namespace

Texture2D::Texture2D() {
    registry().push_back(this);
}

Texture2D::~Texture2D() {
    deleteGLTexture();
    if (page_)
        page_->release();
    auto& live = registry();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::vector<Texture2D*> Texture2D::liveTextures() {
    return registry();
}

Texture2D* Texture2D::createWithPixels(const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    texture->pixels_.assign(rgba, rgba + bytes);
    for (size_t i = 0; i < bytes; i += 4) {
        const unsigned a = texture->pixels_[i + 3];
        for (size_t c = 0; c < 3; ++c)
            texture->pixels_[i + c] =
                static_cast<unsigned char>((texture->pixels_[i + c] * a + 127) / 255);
    }
    texture->upload();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPremultipliedPixels(const unsigned char* rgba, int width,
                                                    int height) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    texture->upload();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createRegion(Texture2D* page, int x, int y, int width, int height) {
    if (!page || page->page_ || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x > page->width_ - width || y > page->height_ - height)
        return nullptr;
    auto* region = new Texture2D();
    region->width_ = width;
    region->height_ = height;
    page->retain();
    region->page_ = page;
    const float pw = static_cast<float>(page->width_), ph = static_cast<float>(page->height_);
    region->uScale_ = static_cast<float>(width) / pw;
    region->uOffset_ = static_cast<float>(x) / pw;
    region->vScale_ = static_cast<float>(height) / ph;
    region->vOffset_ = static_cast<float>(y) / ph;
    region->autorelease();
    return region;
}

void Texture2D::deleteGLTexture() {
    // A name from a lost context may already belong to another object of the new one.
    if (name_ && glGeneration_ == currentGLGeneration() && glstate::isContextReady()) {
        glstate::forgetTexture(name_);
        glDeleteTextures(1, &name_);
    }
    name_ = 0;
}

bool Texture2D::upload() {
    if (page_)
        return page_->upload();
    deleteGLTexture();
    if (!glstate::isContextReady() || width_ <= 0 || height_ <= 0)
        return false;
    glGenTextures(1, &name_);
    glstate::bindTexture(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures of any size: GL ES 2.0 repeats only powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pixels_.empty()) {
        const std::vector<unsigned char> blank(static_cast<size_t>(width_) * height_ * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     blank.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
    }
    glGeneration_ = currentGLGeneration();
    return true;
}

void Texture2D::reload() {
    upload();
}

GLuint Texture2D::nameForDrawing() const {
    if (page_)
        return page_->nameForDrawing();
    if (name_ && glGeneration_ == currentGLGeneration())
        return name_;
    // Made before the context existed, or the context was lost since: upload now.
    const_cast<Texture2D*>(this)->upload();
    return name_;
}

// ---- the cache

struct TextureCache::Impl {
    std::unordered_map<std::string, Texture2D*> byName;  // each entry holds one reference
    std::unordered_map<std::string, Texture2D*> byPath;  // the same textures by full path
    std::unordered_set<std::string> missing;             // logged once, silent after
};

TextureCache::TextureCache() : impl_(new Impl) {}

TextureCache::~TextureCache() {
    removeAllTextures();
    delete impl_;
}

Texture2D* TextureCache::addImage(const std::string& picture) {
    auto found = impl_->byName.find(picture);
    if (found != impl_->byName.end())
        return found->second;
    if (impl_->missing.count(picture))
        return nullptr;

    const std::string path = FileUtils::getInstance().fullPathForFilename(picture);
    auto samePath = impl_->byPath.find(path);
    if (samePath != impl_->byPath.end()) {
        samePath->second->retain();
        impl_->byName.emplace(picture, samePath->second);
        return samePath->second;
    }

    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    std::string error;
    if (!loadImageFile(path, rgba, width, height, error)) {
        impl_->missing.insert(picture);
        log("Cannot read picture \"%s\": %s", picture.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPixels(rgba.data(), width, height);
    if (!texture) {
        impl_->missing.insert(picture);
        log("Cannot read picture \"%s\": it has no pixels", picture.c_str());
        return nullptr;
    }
    texture->sourcePath_ = path;
    warnIfBeyondTextureLimit(picture, width, height);
    // One reference for each map.
    texture->retain();
    texture->retain();
    impl_->byName.emplace(picture, texture);
    impl_->byPath.emplace(path, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& picture) const {
    auto found = impl_->byName.find(picture);
    return found == impl_->byName.end() ? nullptr : found->second;
}

void TextureCache::removeAllTextures() {
    for (auto& entry : impl_->byName) entry.second->release();
    for (auto& entry : impl_->byPath) entry.second->release();
    impl_->byName.clear();
    impl_->byPath.clear();
}

void TextureCache::reloadAllTextures() {
    for (Texture2D* texture : registry()) {
        // A region has no GL texture of its own: its page is in the registry too.
        if (!texture->renderTarget_ && !texture->page_)
            texture->reload();
    }
}

size_t TextureCache::count() const {
    return impl_->byPath.size();
}

}  // namespace engine

#include "engine/render/Texture2D.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Utf8.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Whether each of `count` RGBA pixels from `rgba` on is fully opaque.
bool opaqueRun(const unsigned char* rgba, size_t count) {
    for (size_t i = 3; i < count * 4; i += 4) {
        if (rgba[i] != 255)
            return false;
    }
    return true;
}

// Whether every pixel of the w x h rectangle at (x, y) of a `stride`-pixel-wide RGBA picture is
// fully opaque.
bool allOpaque(const std::vector<unsigned char>& rgba, int stride, int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) {
        if (!opaqueRun(&rgba[(static_cast<size_t>(row) * stride + x) * 4], static_cast<size_t>(w)))
            return false;
    }
    return true;
}

void premultiply(unsigned char* rgba, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255)
            continue;
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<unsigned char>((rgba[i + c] * a + 127) / 255);
    }
}

void premultiply(std::vector<unsigned char>& rgba) {
    premultiply(rgba.data(), rgba.size());
}

void setSamplingParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures of any size: GL ES 2.0 repeats only powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Pictures let go (a room left) and pictures read again (a re-created surface) free many
// buffers in the middle of the heap: hand the pages they held back to the system, or the
// process keeps the largest room it ever showed.
void giveFreedMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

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
    if (page_ && packedPlace_ >= 0 && static_cast<size_t>(packedPlace_) < page_->packed_.size())
        page_->packed_[static_cast<size_t>(packedPlace_)].used = false;
    if (page_)
        page_->release();
    auto& live = registry();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::vector<Texture2D*> Texture2D::liveTextures() {
    return registry();
}

Texture2D* Texture2D::createFromDecoded(std::vector<unsigned char>&& rgba, int width, int height,
                                        bool premultiplied) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < bytes)
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(rgba);
    texture->pixels_.resize(bytes);
    if (!premultiplied)
        premultiply(texture->pixels_);
    texture->opaque_ = allOpaque(texture->pixels_, width, 0, 0, width, height);
    texture->upload();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPixels(const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    std::vector<unsigned char> copy(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return createFromDecoded(std::move(copy), width, height, false);
}

Texture2D* Texture2D::createWithPremultipliedPixels(const unsigned char* rgba, int width,
                                                    int height) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    std::vector<unsigned char> copy(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return createFromDecoded(std::move(copy), width, height, true);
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
    region->opaque_ =
        !page->pixels_.empty() && allOpaque(page->pixels_, page->width_, x, y, width, height);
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

namespace {

unsigned long long g_lastContentStamp = 0;
// Changes in part kept per texture: a few frames' worth of strokes.
constexpr size_t kKeptPartialChanges = 8;

}  // namespace

void Texture2D::markContentsChanged() {
    if (page_) {
        page_->markContentsChanged();
        return;
    }
    contentStamp_ = ++g_lastContentStamp;
    // What came before a whole change says nothing about what changed across it.
    partialChanges_.clear();
    coverage_.clear();
}

void Texture2D::markContentsChanged(int x0, int y0, int x1, int y1) {
    if (page_) {
        page_->markContentsChanged(x0, y0, x1, y1);
        return;
    }
    const unsigned long long from = contentStamp_;
    contentStamp_ = ++g_lastContentStamp;
    coverage_.clear();
    if (partialChanges_.capacity() < kKeptPartialChanges)
        partialChanges_.reserve(kKeptPartialChanges);
    if (partialChanges_.size() == kKeptPartialChanges)
        partialChanges_.erase(partialChanges_.begin());
    partialChanges_.push_back({from, contentStamp_, x0, y0, x1, y1});
}

bool Texture2D::changedSince(unsigned long long since, int& x0, int& y0, int& x1, int& y1) const {
    if (page_)
        return page_->changedSince(since, x0, y0, x1, y1);
    x0 = y0 = x1 = y1 = 0;
    if (since == contentStamp_)
        return true;
    bool any = false;
    // Back from the newest change until the one that started at `since`.
    for (auto change = partialChanges_.rbegin(); change != partialChanges_.rend(); ++change) {
        x0 = any ? std::min(x0, change->x0) : change->x0;
        y0 = any ? std::min(y0, change->y0) : change->y0;
        x1 = any ? std::max(x1, change->x1) : change->x1;
        y1 = any ? std::max(y1, change->y1) : change->y1;
        any = true;
        if (change->from == since)
            return true;
        if (change->from < since)
            return false;
    }
    return false;
}

namespace {
constexpr int kCoverageCell = 8;
}

void Texture2D::beginCoverage() {
    coverageColumns_ = (width_ + kCoverageCell - 1) / kCoverageCell;
    const int rows = (height_ + kCoverageCell - 1) / kCoverageCell;
    coverage_.assign(static_cast<size_t>(coverageColumns_) * static_cast<size_t>(rows), 0);
}

void Texture2D::coverBand(int y, int rows, const unsigned char* rgba) {
    if (coverage_.empty())
        return;
    for (int row = 0; row < rows; ++row) {
        unsigned char* cells =
            &coverage_[static_cast<size_t>((y + row) / kCoverageCell) * coverageColumns_];
        const unsigned char* texel = rgba + static_cast<size_t>(row) * width_ * 4;
        for (int x = 0; x < width_; ++x, texel += 4) {
            std::uint32_t value;
            std::memcpy(&value, texel, 4);
            if (value)
                cells[x / kCoverageCell] = 1;
        }
    }
}

bool Texture2D::visiblePart(float& u0, float& v0, float& u1, float& v1) const {
    if (page_)
        return page_->visiblePart(u0, v0, u1, v1);
    if (coverage_.empty() || width_ <= 0 || height_ <= 0 || !(u0 < u1) || !(v0 < v1) || u0 < 0 ||
        v0 < 0 || u1 > 1 || v1 > 1)
        return false;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // The cells under the part, a texel more each way (a linear sample reads its neighbours).
    const int rows = static_cast<int>(coverage_.size()) / coverageColumns_;
    const int cx0 = std::max(0, static_cast<int>(std::floor(u0 * w)) - 1) / kCoverageCell;
    const int cy0 = std::max(0, static_cast<int>(std::floor(v0 * h)) - 1) / kCoverageCell;
    const int cx1 =
        std::min(coverageColumns_ - 1, (static_cast<int>(std::ceil(u1 * w)) + 1) / kCoverageCell);
    const int cy1 = std::min(rows - 1, (static_cast<int>(std::ceil(v1 * h)) + 1) / kCoverageCell);
    int minX = coverageColumns_, minY = rows, maxX = -1, maxY = -1;
    for (int cy = cy0; cy <= cy1; ++cy) {
        const unsigned char* cells = &coverage_[static_cast<size_t>(cy) * coverageColumns_];
        for (int cx = cx0; cx <= cx1; ++cx) {
            if (!cells[cx])
                continue;
            minX = std::min(minX, cx);
            maxX = std::max(maxX, cx);
            minY = std::min(minY, cy);
            maxY = std::max(maxY, cy);
        }
    }
    if (maxX < 0) {
        u1 = u0;
        v1 = v0;
        return true;
    }
    // A sample reads a texel only within a texel of it.
    u0 = std::max(u0, static_cast<float>(minX * kCoverageCell - 1) / w);
    u1 = std::min(u1, static_cast<float>((maxX + 1) * kCoverageCell + 1) / w);
    v0 = std::max(v0, static_cast<float>(minY * kCoverageCell - 1) / h);
    v1 = std::min(v1, static_cast<float>((maxY + 1) * kCoverageCell + 1) / h);
    return true;
}

bool Texture2D::upload() {
    if (page_)
        return page_->upload();
    deleteGLTexture();
    markContentsChanged();
    if (!glstate::isContextReady() || width_ <= 0 || height_ <= 0)
        return false;
    if (pixels_.empty() && !reloadFile_.empty() && !renderTarget_) {
        // Nothing kept: the file is read again, as it was read the first time.
        std::string error;
        bool accepted = false;
        if (streamFromFile(reloadFile_, reloadFilePremultiplied_, nullptr, error, accepted))
            return accepted;
        log("Cannot read picture \"%s\" again: %s", reloadFile_.c_str(), error.c_str());
    }
    glGenTextures(1, &name_);
    glstate::bindTexture(name_);
    setSamplingParameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glstate::clearErrors();
    if (packedPage_) {
        // Storage first, then each picture it holds from its file: no place is ever sampled
        // but a picture's own, edge included.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGeneration_ = currentGLGeneration();
        for (size_t place = 0; place < packed_.size(); ++place) {
            const PackedPicture& p = packed_[place];
            if (!p.used)
                continue;
            std::vector<unsigned char> rgba;
            int width = 0, height = 0;
            std::string error;
            if (!loadImageFile(p.file, rgba, width, height, error) || width != p.width ||
                height != p.height) {
                log("Cannot read picture \"%s\" again: %s", p.file.c_str(),
                    error.empty() ? "its size changed" : error.c_str());
                putPacked(place, nullptr);
            } else {
                putPacked(place, rgba.data());
            }
        }
    } else if (pixels_.empty()) {
        const std::vector<unsigned char> blank(static_cast<size_t>(width_) * height_ * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     blank.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        if (!renderTarget_) {
            beginCoverage();
            coverBand(0, height_, pixels_.data());
        }
    }
    glGeneration_ = currentGLGeneration();
    // Refused (beyond the texture limit, out of memory): say so to the caller, and leave no
    // error behind for the next step that reads GL's errors.
    const bool uploaded = glGetError() == GL_NO_ERROR;
    if (!uploaded)
        glstate::clearErrors();
    // GL holds the pixels now; a texture with a file reads it again when it must.
    if (!reloadFile_.empty())
        std::vector<unsigned char>().swap(pixels_);
    return uploaded;
}

void Texture2D::putPacked(size_t place, const unsigned char* rgba) {
    const PackedPicture& p = packed_[place];
    if (!name_ || glGeneration_ != currentGLGeneration() || !glstate::isContextReady())
        return;  // uploaded whole, files read again, when next drawn
    constexpr int kEdge = 2;
    const int w = p.width + 2 * kEdge, h = p.height + 2 * kEdge;
    std::vector<unsigned char> room(static_cast<size_t>(w) * h * 4, 0);
    if (rgba) {
        for (int y = 0; y < h; ++y) {
            const int sy = std::min(std::max(y - kEdge, 0), p.height - 1);
            for (int x = 0; x < w; ++x) {
                const int sx = std::min(std::max(x - kEdge, 0), p.width - 1);
                const unsigned char* in = &rgba[(static_cast<size_t>(sy) * p.width + sx) * 4];
                unsigned char* out = &room[(static_cast<size_t>(y) * w + x) * 4];
                const unsigned a = in[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<unsigned char>((in[c] * a + 127) / 255);
                out[3] = in[3];
            }
        }
    }
    glstate::bindTexture(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x - kEdge, p.y - kEdge, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    room.data());
}

void Texture2D::reloadFrom(const std::string& path, bool premultiplied) {
    reloadFile_ = path;
    reloadFilePremultiplied_ = premultiplied;
    // Uploaded already (a context was there when it was made): the copy has done its work.
    if (name_ && glGeneration_ == currentGLGeneration())
        std::vector<unsigned char>().swap(pixels_);
}

bool Texture2D::streamFromFile(const std::string& path, bool premultiplied, const BandSeen& seen,
                               std::string& error, bool& accepted) {
    accepted = false;
    markContentsChanged();
    bool opaque = true;
    bool begun = false;
    const bool read = readImageFileInBands(
        path,
        [&](int width, int height) {
            if (width <= 0 || height <= 0) {
                error = "it has no pixels";
                return false;
            }
            if (width_ > 0 && (width != width_ || height != height_)) {
                error = "its size changed";
                return false;
            }
            width_ = width;
            height_ = height;
            deleteGLTexture();
            glGenTextures(1, &name_);
            glGeneration_ = currentGLGeneration();
            glstate::bindTexture(name_);
            setSamplingParameters();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glstate::clearErrors();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            begun = true;
            beginCoverage();
            return true;
        },
        [&](int y, int rows, unsigned char* rgba) {
            const size_t pixels = static_cast<size_t>(rows) * static_cast<size_t>(width_);
            if (!premultiplied)
                premultiply(rgba, pixels * 4);
            opaque = opaque && opaqueRun(rgba, pixels);
            coverBand(y, rows, rgba);
            if (seen)
                seen(width_, y, rows, rgba);
            glstate::bindTexture(name_);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        },
        error);
    if (!read) {
        if (begun)
            deleteGLTexture();
        glstate::clearErrors();
        return false;
    }
    // Refused (beyond the texture limit, out of memory): the caller is told, and no error is
    // left behind for the next step that reads GL's errors.
    accepted = glGetError() == GL_NO_ERROR;
    if (!accepted)
        glstate::clearErrors();
    opaque_ = opaque;
    return true;
}

Texture2D* Texture2D::createFromFile(const std::string& path, bool premultiplied,
                                     const BandSeen& seen, std::string& error) {
    if (glstate::isContextReady()) {
        auto* texture = new Texture2D();
        bool accepted = false;
        if (!texture->streamFromFile(path, premultiplied, seen, error, accepted)) {
            texture->release();
            return nullptr;
        }
        texture->reloadFrom(path, premultiplied);
        texture->autorelease();
        return texture;
    }
    // No GL yet: the pixels wait for the first upload, and go once GL holds them.
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    if (!loadImageFile(path, rgba, width, height, error))
        return nullptr;
    if (!premultiplied)
        premultiply(rgba);
    if (seen && width > 0 && height > 0)
        seen(width, 0, height, rgba.data());
    Texture2D* texture = createFromDecoded(std::move(rgba), width, height, true);
    if (!texture) {
        error = "it has no pixels";
        return nullptr;
    }
    texture->reloadFrom(path, premultiplied);
    return texture;
}

void Texture2D::reload() {
    upload();
}

void Texture2D::remake() {
    if (page_)
        return;  // its page is remade
    if (!copyIntoNewName())
        upload();
}

bool Texture2D::copyIntoNewName() {
    if (!name_ || glGeneration_ != currentGLGeneration() || !glstate::isContextReady() ||
        width_ <= 0 || height_ <= 0)
        return false;
    // Read through a framebuffer of its own: GL ES copies textures from the bound framebuffer.
    const GLuint previous = glstate::boundFramebuffer();
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glstate::bindFramebuffer(reader);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
    GLuint fresh = 0;
    bool copied = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (copied) {
        glstate::clearErrors();
        glGenTextures(1, &fresh);
        glstate::bindTexture(fresh);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, width_, height_, 0);
        copied = glGetError() == GL_NO_ERROR;
    }
    glstate::bindFramebuffer(previous);
    glDeleteFramebuffers(1, &reader);
    if (!copied) {
        if (fresh) {
            glstate::forgetTexture(fresh);
            glDeleteTextures(1, &fresh);
        }
        glstate::clearErrors();
        return false;
    }
    glstate::forgetTexture(name_);
    glDeleteTextures(1, &name_);
    name_ = fresh;
    return true;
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

// The content pipeline's frame list: which pictures live in which atlas page, where.
constexpr const char* kFrameList = "atlases.json";

struct AtlasRegion {
    std::string page;  // the page's file name in the assets folder
    int x, y, width, height;
};

// JSON must be UTF-8, and one byte that is not would refuse the whole frame list. Each such
// byte is carried through the parse as a code point of its own from the last private-use
// block, so that only the names holding one are lost, and the log can show them as they are.
constexpr char32_t kStrayByteBase = 0x10FF00;

std::string markStrayBytes(const std::string& text, bool& marked) {
    std::string out;
    out.reserve(text.size());
    marked = false;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        char32_t codePoint = 0;
        if (decodeUtf8(text, pos, codePoint)) {
            out.append(text, start, pos - start);
        } else {
            appendUtf8(out, kStrayByteBase + static_cast<unsigned char>(text[pos]));
            ++pos;
            marked = true;
        }
    }
    return out;
}

// `name` with its marked bytes as they were in the file; false when it held none.
bool restoreStrayBytes(const std::string& name, std::string& raw) {
    raw.clear();
    bool stray = false;
    for (size_t pos = 0; pos < name.size();) {
        const size_t start = pos;
        char32_t codePoint = 0;
        decodeUtf8(name, pos, codePoint);  // valid: it came out of the JSON reader
        if (codePoint >= kStrayByteBase && codePoint <= kStrayByteBase + 0xFF) {
            raw += static_cast<char>(codePoint - kStrayByteBase);
            stray = true;
        } else {
            raw.append(name, start, pos - start);
        }
    }
    return stray;
}

bool isRectangle(const nlohmann::json& rect) {
    return rect.is_array() && rect.size() == 4 &&
           std::all_of(rect.begin(), rect.end(),
                       [](const nlohmann::json& v) { return v.is_number_integer(); });
}

// Pictures read from files of their own that are no larger than this a side are packed into
// pages of kPackedPageSide as they are read, by their group, so that sprites of different
// pictures still share one texture and draw in one call.
constexpr int kPackedPictureSide = 256;
constexpr int kPackedPageSide = 1024;
// Each picture in a packed page has 2 pixels of its own edge round it, as in the pipeline's
// pages: linear filtering at its edge never reads a neighbour.
constexpr int kPackedEdge = 2;

struct TextureCache::Impl {
    std::unordered_map<std::string, Texture2D*> byName;  // each entry holds one reference
    std::unordered_map<std::string, Texture2D*> byPath;  // the same textures by full path
    std::unordered_map<std::string, Texture2D*> pages;   // atlas pages by full path, one each
    std::unordered_set<std::string> missing;             // logged once, silent after

    // The frame list of the assets folder in use (read again when the folder changes).
    std::string frameListPath;
    std::unordered_map<std::string, AtlasRegion> regions;
    std::unordered_map<std::string, size_t> pictureCount;  // by page file
    std::unordered_set<std::string> failedPages;           // by full path, logged once
    // Pictures (regions and files) of the groups the frame list says stay resident.
    std::unordered_set<std::string> residentPictures;
    std::unordered_set<std::string> residentPages;  // page files
    // Regions found fully opaque when their page was read (the page keeps no pixels).
    std::unordered_set<std::string> opaqueRegions;
    // The groups of the pictures that stay files, by picture.
    std::unordered_map<std::string, std::string> fileGroups;

    // Pages that small pictures read from files are packed into, one set per group (so a room's
    // go with the room), filled shelf by shelf from the top.
    struct Shelf {
        int y, height, filled;
    };
    struct PackedPage {
        Texture2D* page;  // one reference
        std::string group;
        std::vector<Shelf> shelves;
        int top = 0;  // below the last shelf
    };
    std::vector<PackedPage> packedPages;

    void useFrameListOfTheAssetsFolder() {
        const std::string path = FileUtils::getInstance().fullPathForFilename(kFrameList);
        if (path != frameListPath) {
            frameListPath = path;
            readFrameList(path);
        }
    }

    const AtlasRegion* regionOf(const std::string& picture) {
        useFrameListOfTheAssetsFolder();
        auto found = regions.find(picture);
        return found == regions.end() ? nullptr : &found->second;
    }

    bool isResident(const std::string& picture) {
        useFrameListOfTheAssetsFolder();
        return residentPictures.count(picture) > 0;
    }

    // A page entry or a picture that cannot be used costs that entry alone, with a line
    // naming the list and the entry: its pictures are looked for as files, the other pages
    // load.
    void readFrameList(const std::string& path) {
        regions.clear();
        pictureCount.clear();
        residentPictures.clear();
        residentPages.clear();
        fileGroups.clear();
        std::string text;
        if (!FileUtils::getInstance().isFileExist(path) ||
            !FileUtils::getInstance().readText(path, text))
            return;  // no atlases: every picture is a file
        bool marked = false;
        const nlohmann::json list =
            nlohmann::json::parse(markStrayBytes(text, marked), nullptr, false);
        if (list.is_discarded() || !list.contains("pages") || !list["pages"].is_array()) {
            log("Cannot read the atlas frame list \"%s\"; pictures are looked for as files",
                kFrameList);
            return;
        }
        // "resident": the groups whose pictures stay cached when nothing shows them.
        std::unordered_set<std::string> residentGroups;
        if (list.contains("resident") && list["resident"].is_array()) {
            for (const nlohmann::json& group : list["resident"])
                if (group.is_string())
                    residentGroups.insert(group.get<std::string>());
        }
        size_t number = 0;
        for (const nlohmann::json& page : list["pages"]) {
            ++number;
            readPage(page, number);
            if (page.is_object() && page.contains("group") && page["group"].is_string() &&
                residentGroups.count(page["group"].get<std::string>()) && page.contains("file") &&
                page["file"].is_string() && page.contains("pictures") &&
                page["pictures"].is_object()) {
                residentPages.insert(page["file"].get<std::string>());
                for (const auto& entry : page["pictures"].items())
                    residentPictures.insert(entry.key());
            }
        }
        // "files": the groups of the pictures that stay files of their own.
        if (list.contains("files") && list["files"].is_object()) {
            for (const auto& [name, group] : list["files"].items()) {
                if (!group.is_string())
                    continue;
                fileGroups[name] = group.get<std::string>();
                if (residentGroups.count(group.get<std::string>()))
                    residentPictures.insert(name);
            }
        }
    }

    void readPage(const nlohmann::json& page, size_t number) {
        const bool hasFile = page.is_object() && page.contains("file") &&
                             page["file"].is_string() && !page["file"].get<std::string>().empty();
        const bool hasPictures =
            page.is_object() && page.contains("pictures") && page["pictures"].is_object();
        if (!hasFile || !hasPictures) {
            log("Atlas frame list \"%s\": page %zu has no %s; its pictures are looked for as "
                "files",
                kFrameList, number,
                !hasFile ? "file name" : "\"pictures\" table of names and rectangles");
            return;
        }
        const std::string file = page["file"].get<std::string>();
        std::string raw;
        if (restoreStrayBytes(file, raw)) {
            log("Atlas frame list \"%s\": page %zu's file name \"%s\" is not UTF-8; its "
                "pictures are looked for as files",
                kFrameList, number, raw.c_str());
            return;
        }
        size_t bad = 0;
        std::string firstBad;
        for (const auto& [name, rect] : page["pictures"].items()) {
            if (!isRectangle(rect) || restoreStrayBytes(name, raw)) {
                if (bad++ == 0)
                    restoreStrayBytes(name, firstBad);
                continue;
            }
            regions[name] = {file, rect[0].get<int>(), rect[1].get<int>(), rect[2].get<int>(),
                             rect[3].get<int>()};
            ++pictureCount[file];
        }
        if (bad > 0) {
            log("Atlas frame list \"%s\": %zu of page \"%s\"'s pictures (\"%s\"%s) have a name "
                "that is not UTF-8 or no [x, y, width, height] of whole numbers; they are looked "
                "for as files",
                kFrameList, bad, file.c_str(), firstBad.c_str(), bad > 1 ? " and others" : "");
        }
    }

    // The page, read once; null when it cannot be, with one line naming the page file (its
    // pictures then say only that their page cannot be read).
    Texture2D* page(const std::string& file) {
        const std::string path = FileUtils::getInstance().fullPathForFilename(file);
        auto found = pages.find(path);
        if (found != pages.end())
            return found->second;
        if (failedPages.count(path))
            return nullptr;
        // Whether each of its pictures is opaque is known only while its bands go by: the page
        // keeps no pixels.
        struct Seen {
            const std::string* name;
            const AtlasRegion* region;
            bool opaque;
        };
        std::vector<Seen> held;
        for (const auto& [name, region] : regions) {
            if (region.page == file)
                held.push_back({&name, &region, region.width > 0 && region.height > 0});
        }
        auto seen = [&held](int width, int y, int rows, const unsigned char* rgba) {
            for (Seen& picture : held) {
                const AtlasRegion& r = *picture.region;
                if (!picture.opaque)
                    continue;
                if (r.x < 0 || r.x > width - r.width) {
                    picture.opaque = false;
                    continue;
                }
                const int top = std::max(y, r.y), bottom = std::min(y + rows, r.y + r.height);
                for (int row = top; row < bottom && picture.opaque; ++row) {
                    picture.opaque =
                        opaqueRun(rgba + (static_cast<size_t>(row - y) * width + r.x) * 4, r.width);
                }
            }
        };
        std::string error;
        // The pipeline stores pages premultiplied.
        Texture2D* texture = Texture2D::createFromFile(path, true, seen, error);
        if (texture) {
            const int height = texture->getHeight();
            for (const Seen& picture : held) {
                if (picture.opaque && picture.region->y >= 0 &&
                    picture.region->y <= height - picture.region->height)
                    opaqueRegions.insert(*picture.name);
            }
        }
        if (!texture) {
            failedPages.insert(path);
            const size_t held = pictureCount[file];
            log("Cannot read atlas page \"%s\": %s; %s not shown", file.c_str(), error.c_str(),
                held == 1 ? "its one picture is"
                          : ("its " + std::to_string(held) + " pictures are").c_str());
            return nullptr;
        }
        texture->sourcePath_ = path;
        texture->reloadFrom(path, true);
        texture->retain();
        pages.emplace(path, texture);
        return texture;
    }

    // A place for a w x h picture in a packed page of `group` (a new page when none has room):
    // the page and the place's index in it. A place whose picture is gone is taken again
    // first; the page then shows something else there, so its content stamp changes.
    std::pair<Texture2D*, size_t> packPlace(const std::string& group, const std::string& file,
                                            int w, int h) {
        const int roomW = w + 2 * kPackedEdge, roomH = h + 2 * kPackedEdge;
        for (PackedPage& packed : packedPages) {
            if (packed.group != group)
                continue;
            std::vector<Texture2D::PackedPicture>& places = packed.page->packed_;
            for (size_t i = 0; i < places.size(); ++i) {
                Texture2D::PackedPicture& p = places[i];
                if (p.used || p.roomWidth < roomW || p.roomHeight < roomH)
                    continue;
                p = {file, p.x, p.y, w, h, p.roomWidth, p.roomHeight, true};
                packed.page->markContentsChanged();
                return {packed.page, i};
            }
        }
        for (PackedPage& packed : packedPages) {
            if (packed.group != group)
                continue;
            // The lowest shelf it fits on, or a new one.
            Shelf* best = nullptr;
            for (Shelf& shelf : packed.shelves) {
                if (shelf.height >= roomH && kPackedPageSide - shelf.filled >= roomW &&
                    (!best || shelf.height < best->height))
                    best = &shelf;
            }
            if (!best && kPackedPageSide - packed.top >= roomH) {
                packed.shelves.push_back({packed.top, roomH, 0});
                packed.top += roomH;
                best = &packed.shelves.back();
            }
            if (!best)
                continue;
            const int x = best->filled, y = best->y;
            best->filled += roomW;
            packed.page->packed_.push_back(
                {file, x + kPackedEdge, y + kPackedEdge, w, h, roomW, roomH, true});
            return {packed.page, packed.page->packed_.size() - 1};
        }
        auto* page = new Texture2D();
        page->width_ = page->height_ = kPackedPageSide;
        page->packedPage_ = true;
        page->upload();  // storage now where there is a context, else when first drawn
        packedPages.push_back({page, group, {{0, roomH, roomW}}, roomH});
        page->packed_.push_back({file, kPackedEdge, kPackedEdge, w, h, roomW, roomH, true});
        return {page, 0};
    }

    // The picture `rgba` (w x h, straight alpha) read from `path`, as a region of a packed
    // page; null when it is too large to be packed.
    Texture2D* packed(const std::string& picture, const std::string& path,
                      const std::vector<unsigned char>& rgba, int w, int h) {
        if (w > kPackedPictureSide || h > kPackedPictureSide)
            return nullptr;
        auto group = fileGroups.find(picture);
        const auto [page, place] =
            packPlace(group == fileGroups.end() ? std::string() : group->second, path, w, h);
        const Texture2D::PackedPicture& p = page->packed_[place];
        Texture2D* region = Texture2D::createRegion(page, p.x, p.y, w, h);
        if (!region)
            return nullptr;
        region->packedPlace_ = static_cast<int>(place);
        region->opaque_ = allOpaque(rgba, w, 0, 0, w, h);
        page->putPacked(place, rgba.data());
        return region;
    }

    // Whether the cache's own references are all that hold `texture`.
    static bool onlyCached(const Texture2D* texture,
                           std::unordered_map<const Texture2D*, unsigned int>& cacheRefs) {
        return texture->getReferenceCount() <= cacheRefs[texture];
    }

    // Forgets every texture nothing but the cache holds, except those `keep` spares, then the
    // atlas pages no picture holds any more (each region holds its page) unless spared too.
    template <class Keep, class KeepPage>
    void removeUnused(Keep keep, KeepPage keepPage) {
        // The cache holds one reference per name and one per path.
        std::unordered_map<const Texture2D*, unsigned int> cacheRefs;
        for (const auto& entry : byName) ++cacheRefs[entry.second];
        for (const auto& entry : byPath) ++cacheRefs[entry.second];
        // Decide for every texture before releasing any, then drop the unused ones' entries.
        std::unordered_set<const Texture2D*> kept;
        for (const auto& entry : byName) {
            if (!onlyCached(entry.second, cacheRefs) || keep(entry.first))
                kept.insert(entry.second);
        }
        for (const auto& entry : byPath) {
            if (!onlyCached(entry.second, cacheRefs))
                kept.insert(entry.second);
        }
        std::vector<Texture2D*> released;
        for (auto* map : {&byName, &byPath}) {
            for (auto it = map->begin(); it != map->end();) {
                if (!kept.count(it->second)) {
                    released.push_back(it->second);
                    it = map->erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (Texture2D* texture : released) texture->release();
        for (auto it = pages.begin(); it != pages.end();) {
            if (it->second->getReferenceCount() <= 1 && !keepPage(it->first)) {
                it->second->release();
                it = pages.erase(it);
            } else {
                ++it;
            }
        }
        // A packed page goes with its last picture.
        for (auto it = packedPages.begin(); it != packedPages.end();) {
            if (it->page->getReferenceCount() <= 1) {
                it->page->release();
                it = packedPages.erase(it);
            } else {
                ++it;
            }
        }
    }
};

TextureCache::TextureCache() : impl_(new Impl) {}

TextureCache::~TextureCache() {
    forgetAllTextures();
    delete impl_;
}

Texture2D* TextureCache::addImage(const std::string& picture) {
    auto found = impl_->byName.find(picture);
    if (found != impl_->byName.end())
        return found->second;
    if (impl_->missing.count(picture))
        return nullptr;

    if (const AtlasRegion* region = impl_->regionOf(picture)) {
        Texture2D* page = impl_->page(region->page);
        Texture2D* texture = page ? Texture2D::createRegion(page, region->x, region->y,
                                                            region->width, region->height)
                                  : nullptr;
        if (!texture) {
            impl_->missing.insert(picture);
            log("Cannot read picture \"%s\": %s", picture.c_str(),
                page ? "its region lies outside its atlas page" : "its atlas page cannot be read");
            return nullptr;
        }
        // Named like the file it was made from, in the page's folder.
        const std::string& pagePath = page->getSourcePath();
        const size_t slash = pagePath.find_last_of('/');
        texture->sourcePath_ =
            (slash == std::string::npos ? std::string() : pagePath.substr(0, slash + 1)) + picture;
        texture->opaque_ = impl_->opaqueRegions.count(picture) > 0;
        texture->retain();
        texture->retain();
        impl_->byName.emplace(picture, texture);
        impl_->byPath.emplace(texture->sourcePath_, texture);
        return texture;
    }

    const std::string path = FileUtils::getInstance().fullPathForFilename(picture);
    auto samePath = impl_->byPath.find(path);
    if (samePath != impl_->byPath.end()) {
        samePath->second->retain();
        impl_->byName.emplace(picture, samePath->second);
        return samePath->second;
    }

    // The size first (the file's header alone): a small picture is packed into a page of its
    // group; a larger one is read straight into GL a band at a time.
    int width = 0, height = 0;
    std::string error;
    readImageFileInBands(
        path,
        [&](int w, int h) {
            width = w;
            height = h;
            return false;
        },
        [](int, int, unsigned char*) {}, error);
    if (width > 0 && height > 0 && width <= kPackedPictureSide && height <= kPackedPictureSide) {
        std::vector<unsigned char> rgba;
        if (loadImageFile(path, rgba, width, height, error)) {
            if (Texture2D* region = impl_->packed(picture, path, rgba, width, height)) {
                region->sourcePath_ = path;
                region->pictureName_ = picture;
                region->retain();
                region->retain();
                impl_->byName.emplace(picture, region);
                impl_->byPath.emplace(path, region);
                return region;
            }
        }
    }
    error.clear();
    Texture2D* texture = Texture2D::createFromFile(path, false, nullptr, error);
    if (!texture) {
        impl_->missing.insert(picture);
        log("Cannot read picture \"%s\": %s", picture.c_str(), error.c_str());
        return nullptr;
    }
    texture->sourcePath_ = path;
    texture->pictureName_ = picture;
    warnIfBeyondTextureLimit(picture, texture->getWidth(), texture->getHeight());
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
    impl_->removeUnused([](const std::string&) { return false; },
                        [](const std::string&) { return false; });
}

void TextureCache::removeUnusedTextures() {
    Impl& impl = *impl_;
    impl.useFrameListOfTheAssetsFolder();
    impl.removeUnused([&impl](const std::string& picture) { return impl.isResident(picture); },
                      [&impl](const std::string& pagePath) {
                          const size_t slash = pagePath.find_last_of('/');
                          return impl.residentPages.count(slash == std::string::npos
                                                              ? pagePath
                                                              : pagePath.substr(slash + 1)) > 0;
                      });
    giveFreedMemoryBack();
}

bool TextureCache::isResident(const std::string& picture) const {
    return impl_->isResident(picture);
}

void TextureCache::forgetAllTextures() {
    for (auto& entry : impl_->byName) entry.second->release();
    for (auto& entry : impl_->byPath) entry.second->release();
    for (auto& entry : impl_->pages) entry.second->release();
    for (auto& packed : impl_->packedPages) packed.page->release();
    impl_->byName.clear();
    impl_->byPath.clear();
    impl_->pages.clear();
    impl_->packedPages.clear();
}

void TextureCache::reloadAllTextures() {
    for (Texture2D* texture : registry()) {
        // A region has no GL texture of its own: its page is in the registry too.
        if (!texture->renderTarget_ && !texture->page_)
            texture->reload();
    }
    giveFreedMemoryBack();
}

void TextureCache::remakeAllTextures() {
    for (Texture2D* texture : registry()) {
        if (!texture->renderTarget_ && !texture->page_)
            texture->remake();
    }
}

size_t TextureCache::count() const {
    return impl_->byPath.size();
}

}  // namespace engine

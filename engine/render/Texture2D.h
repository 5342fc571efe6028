// A GL texture with premultiplied alpha, re-creatable from its source after a lost context. A
// texture may also be a region of another one (a picture in an atlas page): it has the
// picture's size and draws from the page.
//
// What a texture keeps on the CPU is what a lost context needs to bring it back: a texture read
// from a file (by the cache) keeps nothing once GL holds its pixels, and reads its file again
// when it must upload anew; a texture made from pixels in code keeps them; a region keeps
// nothing (its page comes back).
#pragma once

#include <GLES2/gl2.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // From straight-alpha RGBA pixels, top row first; they are premultiplied on upload.
    static Texture2D* createWithPixels(const unsigned char* rgba, int width, int height);
    // From pixels already premultiplied (an atlas page), top row first.
    static Texture2D* createWithPremultipliedPixels(const unsigned char* rgba, int width,
                                                    int height);
    // The w x h pixels of `page` from (x, y), counted from its top left, as a texture of their
    // own: a sprite of it shows that part. Null when the rectangle leaves the page.
    static Texture2D* createRegion(Texture2D* page, int x, int y, int width, int height);
    ~Texture2D() override;

    GLuint getName() const { return page_ ? page_->getName() : name_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The file it was read from ("" when made from pixels or a render texture).
    const std::string& getSourcePath() const { return sourcePath_; }
    // The picture name the texture cache first read it under ("" when not read by the cache).
    const std::string& getPictureName() const { return pictureName_; }

    // Uploads again (after a lost GL context): from the kept pixels, or by reading its file
    // again. A texture with neither (a render texture's) comes back transparent.
    void reload();
    // After a re-created surface on a context that lived on: a new GL texture holding what the
    // old one holds, copied by GL, and the old one deleted. Reloads as above when the old one
    // cannot be read (it belongs to a lost context, or GL refuses the copy).
    void remake();
    // The GL name to draw with; uploads first when the texture has none in the current context.
    GLuint nameForDrawing() const;
    // Pixels kept for reload, premultiplied, top row first: those of a texture made from pixels
    // in code (empty for render textures, regions, and textures read from a file once
    // uploaded: they read the file again).
    const std::vector<unsigned char>& getKeptPixels() const { return pixels_; }
    // Whether a new upload reads the texture's file again rather than kept pixels.
    bool reloadsFromFile() const { return !reloadFile_.empty(); }

    // Every pixel fully opaque (known from the pixels it was made from; never for a render
    // texture).
    bool isOpaque() const { return opaque_; }
    // The texture a region draws from; null for a texture of its own.
    Texture2D* getPage() const { return page_; }
    // Carries texture coordinates of this texture (0 to 1 over its width and height) into
    // those of the GL texture it draws from: u' = u * uScale + uOffset, the same for v.
    void regionMapping(float& uScale, float& uOffset, float& vScale, float& vOffset) const {
        uScale = uScale_;
        uOffset = uOffset_;
        vScale = vScale_;
        vOffset = vOffset_;
    }

    // Changes whenever what the texture shows may have changed (an upload, a drawing into a
    // render texture); never the same for two different contents, whatever texture held them.
    // A region has its page's. The screen's damage tracking compares it.
    unsigned long long getContentStamp() const {
        return page_ ? page_->contentStamp_ : contentStamp_;
    }
    void markContentsChanged();
    // Only the texels [x0, x1) x [y0, y1) changed (rows counted from the top, as stored): a
    // render texture drawn into in part. Its last few changes are kept, so the screen can
    // redraw only where the picture it shows changed.
    void markContentsChanged(int x0, int y0, int x1, int y1);
    // The texels changed since the stamp `since`, as one rectangle; false when that is not
    // known (a change of the whole picture among them, or changes older than those kept).
    bool changedSince(unsigned long long since, int& x0, int& y0, int& x1, int& y1) const;
    bool isRenderTarget() const { return renderTarget_; }

    // Of the part [u0, u1] x [v0, v1] of the GL texture this texture draws from (0 to 1 over
    // its width and height, v = 0 at the top), the smallest rectangle outside which every texel
    // a linear sample can read is transparent black, in the same coordinates, in (u0..v1):
    // empty (u0 >= u1) when nothing there shows. False when that is not known (a render
    // texture, a packed page, pixels changed in GL).
    bool visiblePart(float& u0, float& v0, float& u1, float& v1) const;

    // Every texture alive now, cached or not (for reloading after a lost context).
    static std::vector<Texture2D*> liveTextures();

protected:
    Texture2D();
    // Made from decoded pixels (moved in, premultiplied here unless `premultiplied`).
    static Texture2D* createFromDecoded(std::vector<unsigned char>&& rgba, int width, int height,
                                        bool premultiplied);
    // Shown each band of a picture being read: `width` pixels a row, premultiplied.
    using BandSeen = std::function<void(int width, int y, int rows, const unsigned char* rgba)>;
    // Read from `path` (stored premultiplied or not), band by band straight into GL when a
    // context is there, so that no decoded copy of the whole picture is held; `seen` (may be
    // empty) sees each band. Null, with the reason in `error`, when it cannot be read. It keeps
    // no pixels once GL holds them, and reads its file again for a new upload.
    static Texture2D* createFromFile(const std::string& path, bool premultiplied,
                                     const BandSeen& seen, std::string& error);
    // Reads `path` into a new GL texture of this texture's size (any size when it has none yet)
    // and works out whether it is opaque; false, with the reason, when it cannot be read.
    // `accepted` says whether GL took the pixels.
    bool streamFromFile(const std::string& path, bool premultiplied, const BandSeen& seen,
                        std::string& error, bool& accepted);
    // Makes GL storage for the kept pixels, for the file's pixels read again, or blank storage;
    // false without a GL context.
    bool upload();
    void deleteGLTexture();
    // The GL copy of remake(); false, with nothing changed, when it cannot be made.
    bool copyIntoNewName();
    // From now on the texture comes back by reading `path` (stored premultiplied or not): the
    // kept pixels go as soon as GL holds them.
    void reloadFrom(const std::string& path, bool premultiplied);

    GLuint name_ = 0;
    unsigned int glGeneration_ = 0;  // the context generation `name_` belongs to
    bool renderTarget_ = false;
    int width_ = 0;
    int height_ = 0;
    std::string sourcePath_;
    std::string pictureName_;
    std::vector<unsigned char> pixels_;  // premultiplied; kept for reload unless a file is
    std::string reloadFile_;             // the file a new upload reads, if any
    bool reloadFilePremultiplied_ = false;
    Texture2D* page_ = nullptr;  // retained; a region draws from it
    bool opaque_ = false;
    // Which cells of kCoverageCell x kCoverageCell texels hold a texel that is not transparent
    // black, row by row from the top; empty when not known.
    std::vector<unsigned char> coverage_;
    int coverageColumns_ = 0;
    // Starts the coverage of a picture of this texture's size being read, and marks a band.
    void beginCoverage();
    void coverBand(int y, int rows, const unsigned char* rgba);
    float uScale_ = 1, uOffset_ = 0, vScale_ = 1, vOffset_ = 0;
    unsigned long long contentStamp_ = 0;
    // The last changes in part, oldest first: each from one stamp to the next.
    struct PartialChange {
        unsigned long long from, to;
        int x0, y0, x1, y1;
    };
    std::vector<PartialChange> partialChanges_;
    // A page the cache packs small pictures into as it reads their files: each picture's file
    // and place (its 2 pixels of edge round it included), read again when the page is uploaded
    // anew. A place whose picture is gone may take another that fits.
    struct PackedPicture {
        std::string file;
        int x, y, width, height;    // where the picture itself lies
        int roomWidth, roomHeight;  // the place it holds, edge included
        bool used;
    };
    bool packedPage_ = false;
    std::vector<PackedPicture> packed_;
    int packedPlace_ = -1;  // a region of a packed page: its place there
    // Writes the straight-alpha picture `rgba` premultiplied into place `place`, its edge
    // repeated round it; transparent when `rgba` is null.
    void putPacked(size_t place, const unsigned char* rgba);
    friend class TextureCache;
    friend class RenderTexture;
};

// Each picture is read from disk once. A picture that cannot be found or read is logged once
// by name and gives null.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    Texture2D* addImage(const std::string& picture);
    Texture2D* getTextureForKey(const std::string& picture) const;
    // Forgets the textures nothing else holds. A texture still in use (by a sprite, a batch,
    // an item, a particle system) stays cached under its names, so a later request of the
    // same picture gets that very texture instead of reading the file into a second copy.
    void removeAllTextures();
    // The same, sparing the pictures of the groups the frame list keeps resident (the frame's
    // own screens): what a scene that was left showed alone goes, and is read again when next
    // asked for. The director calls it once a scene has been left for good.
    void removeUnusedTextures();
    // Whether the frame list puts `picture` in a group that stays resident.
    bool isResident(const std::string& picture) const;
    // Forgets every texture, in use or not (on shutdown); users keep theirs alive.
    void forgetAllTextures();
    // Uploads every live texture again, cached or not, from its kept pixels (after a lost
    // context). Render textures are re-created by RenderTexture::recreateAllGL.
    void reloadAllTextures();
    // Makes every live texture again from its own GL copy (a re-created surface on a context
    // that lived on): nothing is read from a file or from a kept copy.
    void remakeAllTextures();
    size_t count() const;

private:
    struct Impl;
    Impl* impl_;
};

// Picture files: PNG and JPEG in; PNG (with alpha) and JPEG out. Pixels are straight RGBA,
// top row first.

// Told a picture's size before any pixel is decoded; false stops the read there.
using PictureSize = std::function<bool(int width, int height)>;
// Handed `rows` rows from row `y` (straight RGBA, `width` pixels a row), bands in order from the
// top; the pixels may be changed in place and are gone after the call.
using PictureBand = std::function<void(int y, int rows, unsigned char* rgba)>;
// Reads a picture a band of rows at a time, so that no decoded copy of the whole picture is held
// (an interlaced PNG, and the web page's reader, decode it whole first). False, with the reason
// in `error`, when the file cannot be read, or `size` refused it (its reason then is whatever
// `size` left in `error`).
bool readImageFileInBands(const std::string& path, const PictureSize& size, const PictureBand& band,
                          std::string& error);
bool loadImageFile(const std::string& path, std::vector<unsigned char>& rgba, int& width,
                   int& height);
// The same with the reason of a failure in `error`.
bool loadImageFile(const std::string& path, std::vector<unsigned char>& rgba, int& width,
                   int& height, std::string& error);
// The savers write "PATH.part" and rename it over PATH once it is whole, so a failed or killed
// save leaves the previous picture as it was (and, killed, the temporary behind).
constexpr const char* kUnfinishedPictureSuffix = ".part";
bool savePng(const std::string& path, const unsigned char* rgba, int width, int height);
// JPEG has no alpha: the colours are laid over black, as a premultiplied texture shows them.
bool saveJpeg(const std::string& path, const unsigned char* rgba, int width, int height,
              int quality = 90);

}  // namespace engine

// The spa's reveal mask: a window-sized render texture over the face, holding a snapshot of the
// face with one mask drawn over it, and the brush stamped into it.
//
// The texture's alpha is an inverted visibility mask. While it is whole the texture is not seen
// and the live scene shows through; where the brush has erased it the snapshot's colours (the
// mask) show. Painting a mask on is erasing alpha, washing it off is restoring it. Only the alpha
// channel is ever stamped, so the snapshot's colours stay under the whole stroke.
//
// The texture keeps its picture when the surface is re-created (the engine copies every render
// texture over), so a half-painted mask survives the app going to the background.
#pragma once

#include "engine/render/Types.h"
#include "spa/SpaTools.h"

namespace engine {
class Node;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace spa {

struct StrokeStamps;

class RevealMask {
public:
    // How the texture is shown: unseen while nothing is painted (after a snapshot), seen from the
    // moment a painting tool is taken (erased alpha shows the snapshot).
    static constexpr engine::BlendFunc kUnseen = {GL_ONE_MINUS_SRC_ALPHA, GL_ONE};
    static constexpr engine::BlendFunc kSeen = {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA};
    // How the brush stamps: erasing alpha paints the mask on, restoring it washes the mask off.
    static constexpr engine::BlendFunc kErase = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
    static constexpr engine::BlendFunc kRestore = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

    // The texture, the size of the window at its centre, added to `layer` at `textureZ`; then the
    // brush "Strock_1.png", parked, at scale M x 0.75, added at `brushZ` (below the background,
    // so it is never seen on screen).
    void create(engine::Node& layer, int textureZ, int brushZ);

    // Transparent black everywhere.
    void clear();
    // The face as it stands now with `mask` over it: the texture is cleared, `drawFace(*this)`
    // draws the face's parts with draw(), then the mask is drawn; the mask is hidden again
    // afterwards. The texture is left unseen and the brush erasing.
    template <class DrawFace>
    void snapshot(engine::Sprite& mask, DrawFace&& drawFace) {
        beginSnapshot(mask);
        drawFace(*this);
        endSnapshot(mask);
    }
    // One part of the face, while a snapshot is taken.
    void draw(engine::Node* part);

    // The brush in hand: its uniform scale (M x `scale`) and what it does.
    void takeBrush(float scale, engine::BlendFunc stamp);
    // The same stamping, at the size the last brush left.
    void setStamp(engine::BlendFunc stamp);
    // From now on erased alpha shows the snapshot.
    void show();

    // One stamp at each point of the stroke, each turned at random, alpha only. With an
    // `offset` (design points, scaled by POSX and POSY) the brush stands at each stamp moved by
    // it; without one the brush stays where it is and only turns.
    void stampStroke(const StrokeStamps& stamps, const engine::Vec2* offset);
    // The whole face area, 30 x 30 stamps 15 points apart from (191, 301), in the brush's
    // present scale, turn and blend: an erasing brush shows its mask over the face, a restoring
    // one takes it away.
    void fill();

    // Out of the window (the stages that paint nothing), and back at the window's centre.
    void park();
    void placeAtWindowCentre();
    void parkBrush();

    engine::RenderTexture* texture() const { return texture_; }
    engine::Sprite* brush() const { return brush_; }

private:
    void beginSnapshot(engine::Sprite& mask);
    void endSnapshot(engine::Sprite& mask);

    engine::RenderTexture* texture_ = nullptr;  // a child of the layer
    engine::Sprite* brush_ = nullptr;           // a child of the layer
};

}  // namespace spa

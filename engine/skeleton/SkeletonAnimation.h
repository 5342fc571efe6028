// Skeletal animation: bones, slots with region attachments of the "default" skin, and
// looping animations with rotate, translate and scale timelines (linear), from a JSON
// skeleton file and an atlas file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// An atlas: its page picture and named regions.
class Atlas {
public:
    struct Region {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, from the top left
        bool rotate = false;  // stored turned 90 degrees counter-clockwise in the page
        // The picture before whitespace was stripped, and where the stored part sits in it
        // (from its bottom left).
        int originalWidth = 0, originalHeight = 0, offsetX = 0, offsetY = 0;
    };
    // Null and `error` set ("Error reading atlas file.") when the file cannot be read. A page
    // picture that cannot be read leaves an atlas whose regions draw nothing (the texture
    // cache logs the picture). Only the first page is used; regions of further pages are
    // left out with a log line.
    static std::unique_ptr<Atlas> createFromFile(const std::string& atlasFile, std::string& error);
    // The same from the atlas text (`atlasFile` names the file for page pictures and messages).
    static std::unique_ptr<Atlas> createFromText(const std::string& text,
                                                 const std::string& atlasFile, std::string& error);
    ~Atlas();
    const Region* findRegion(const std::string& name) const;
    Texture2D* getPageTexture() const { return page_; }
    const std::string& getPagePicture() const { return pagePicture_; }
    int getPageWidth() const { return pageWidth_; }
    int getPageHeight() const { return pageHeight_; }
    const std::vector<Region>& getRegions() const { return regions_; }

private:
    Atlas() = default;
    std::string pagePicture_;
    int pageWidth_ = 0, pageHeight_ = 0;
    Texture2D* page_ = nullptr;  // retained
    std::vector<Region> regions_;
};

// Parsed skeleton data: what the cache keeps. Its atlas is not owned.
struct SkeletonData;
// Empty data (the cache's prepared slots).
SkeletonData* createEmptySkeletonData();
// Reads a skeleton file with the given scale; null with `error` set (possibly empty text when
// the reader has nothing to say). The data keeps a pointer to the atlas: keep it alive.
SkeletonData* readSkeletonDataFile(const Atlas& atlas, const std::string& jsonFile, float scale,
                                   std::string& error);
// The same from JSON text.
SkeletonData* readSkeletonData(const Atlas& atlas, const std::string& json, float scale,
                               std::string& error);
void disposeSkeletonData(SkeletonData* data);

class SkeletonAnimation : public Node {
public:
    // Plain loading: reads both files and owns what it read.
    static SkeletonAnimation* createWithFiles(const std::string& jsonFile,
                                              const std::string& atlasFile, float scale);
    // Pre-parsed data; the node disposes it only when it owns it.
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsSkeletonData);
    ~SkeletonAnimation() override;
    const char* getTypeName() const override { return "Skeleton"; }

    bool getOwnsSkeletonData() const { return ownsData_; }
    SkeletonData* getSkeletonData() const { return data_; }
    // A bone's transform to the node's space as of the last update (the setup pose before any
    // animation); false when there is no such bone.
    bool getBoneToNodeTransform(const std::string& bone, AffineTransform& boneToNode) const;
    bool setSkin(const std::string& skin);
    // False (and a log line) when the animation does not exist.
    bool setAnimation(int track, const std::string& animation, bool loop);
    const std::string& getCurrentAnimation() const { return animationName_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;

protected:
    SkeletonAnimation();
    void appendDumpFields(std::string& out) const override;

private:
    void initWithData(SkeletonData* data, bool ownsSkeletonData);
    // Poses every bone for the current animation at time_, then their world transforms.
    void applyPose();

    SkeletonData* data_ = nullptr;
    bool ownsData_ = false;
    std::unique_ptr<Atlas> ownedAtlas_;
    std::string animationName_;
    int track_ = 0;
    bool loop_ = false;
    float time_ = 0;
    struct Pose;
    std::unique_ptr<Pose> pose_;
};

}  // namespace engine

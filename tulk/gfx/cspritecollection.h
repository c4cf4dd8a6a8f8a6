#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <vector>

namespace tulk
{
/// The sprite kind "sprite_collection": sprites that move, turn, fade, hide and play
/// animations together, each keeping its offset from the collection's position. The
/// collection draws nothing; its members are ordinary sprites of the screen layer, shared
/// with whoever else holds them.
class CSpriteCollection : public CSprite
{
public:
    struct CEntry
    {
        CSharedPtr<CSprite> sprite;
        /// The member's centre (or rotation centre) relative to the collection's x and y.
        CVector2 offset;
    };

    CSpriteCollection() = default;
    ~CSpriteCollection() override;

    int GetType() const override { return SpriteTypeCollection; }
    bool IsEmpty() const override { return myEntries.empty(); }
    /// Only the entries; reading replaces them.
    void Serialize(CXmlSerializer& serializer) override;
    void SetVisible(bool visible) override;
    /// Every member turns about its own centre; the offsets stay.
    void SetRotation(float radians) override;
    /// Passed to the members; the collection's own alpha stays.
    void SetAlpha(unsigned char alpha) override;
    using CSprite::MoveTo;
    /// Places every member's centre at the position plus its offset; nothing when the
    /// position is the collection's own.
    void MoveTo(int x, int y) override;
    void PlayAnimation(const std::string& name) override;
    void SetSurfaceFlag(bool flag) override;
    /// Passed to the members (and kept for members added later).
    void SetFollowsView(bool follows) override;
    void Resize(int, int) override {}
    void SetAngle(float) override {}

    /// Adds the sprite at its current offset from the collection; an empty handle is ignored.
    void AddSprite(const CSharedPtr<CSprite>& sprite);
    const std::vector<CEntry>& GetEntries() const { return myEntries; }

private:
    void ReadEntries(CXmlSerializer& serializer);
    void WriteEntries(CXmlSerializer& serializer);

    std::vector<CEntry> myEntries;
};
} // namespace tulk

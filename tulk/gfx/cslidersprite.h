#pragma once

#include "tulk/gfx/csprite.h"

#include <memory>

namespace tulk
{
/// The sprite kind "sprite_slider": a bar of two sprites of the screen layer, a bottom one at
/// a fixed rectangle and a top one, one depth step nearer, cut to the filled fraction of the
/// top rectangle's width. The slider itself draws nothing; it owns its two parts.
///
/// Its own rectangle is never read, so the factory leaves it in screen coordinates:
/// "TopRect" and "BottomRect" are 800 x 480 pixels.
class CSliderSprite : public CSprite
{
public:
    CSliderSprite() = default;
    ~CSliderSprite() override;

    int GetType() const override { return SpriteTypeSlider; }
    /// Only the slider's own keys; reading loads both parts anew.
    void Serialize(CXmlSerializer& serializer) override;
    /// The bottom part at the depth, the top part one nearer.
    void SetZ(int depth) override;
    void SetAlpha(unsigned char alpha) override;
    using CSprite::MoveTo;
    /// Moves the bottom rectangle's corner there and the top rectangle with it.
    void MoveTo(int x, int y) override;
    void PlayAnimation(const std::string& name) override;
    void SetSurfaceFlag(bool flag) override;
    void Resize(int, int) override {}

    /// Lays the parts out again after a change of the value.
    void UpdateLayout();

    /// Takes the parts (owned); either may be none.
    void SetParts(std::unique_ptr<CSprite> top, std::unique_ptr<CSprite> bottom);
    CSprite* GetTopSprite() const { return myTop.get(); }
    CSprite* GetBottomSprite() const { return myBottom.get(); }
    const CRect& GetTopRect() const { return myTopRect; }
    const CRect& GetBottomRect() const { return myBottomRect; }
    void SetTopRect(const CRect& rect) { myTopRect = rect; }
    void SetBottomRect(const CRect& rect) { myBottomRect = rect; }

    /// The filled fraction; its users keep it within 0..1 and call UpdateLayout.
    float myValue = 1.0f;

private:
    std::unique_ptr<CSprite> myTop;
    std::unique_ptr<CSprite> myBottom;
    CRect myTopRect;
    CRect myBottomRect;
};
} // namespace tulk

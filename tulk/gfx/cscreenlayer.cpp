#include "tulk/gfx/cscreenlayer.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreentransform.h"

#include <algorithm>

namespace tulk
{
/// The screen surface belongs to the graphics task and may be replaced by another one
/// between frames: the target shows it without ever owning it.
class CLayerImpl::CScreenSprite : public CSprite
{
public:
    explicit CScreenSprite(CGfxSurface* screen) : CSprite(screen) {}
    ~CScreenSprite() override { DropImages(); }
    void Show(CGfxSurface* screen)
    {
        if (screen == GetImage())
            return;
        DropImages();
        SetImage(screen);
    }
};

CNullSpriteContainer::~CNullSpriteContainer()
{
    for (CSprite* member : myMembers)
        member->DetachFromLayer();
}

void CNullSpriteContainer::AddChild(CSprite* child)
{
    if (std::find(myMembers.begin(), myMembers.end(), child) == myMembers.end())
        myMembers.push_back(child);
}

void CNullSpriteContainer::RemoveChild(CSprite* child)
{
    myMembers.erase(std::remove(myMembers.begin(), myMembers.end(), child), myMembers.end());
}

CLayerImpl::CLayerImpl() : myScreenSprite(std::make_unique<CScreenSprite>(Gfx::GetScreen()))
{
    CSpriteLayer::SetTarget(myScreenSprite.get());
}

CLayerImpl::~CLayerImpl() = default;

CSprite* CLayerImpl::GetTarget() const
{
    return myScreenSprite.get();
}

void CLayerImpl::ReportWholeScreen() const
{
    if (CGfxSurface* screen = Gfx::GetScreen())
        screen->AddDirtyRect(screen->GetRect());
}

void CLayerImpl::ReportDirtyRects(const CSprite* child) const
{
    CGfxSurface* screen = Gfx::GetScreen();
    if (!screen)
        return;
    const int count = child->GetDirtyRectCount();
    for (int index = 0; index < count; ++index)
        screen->AddDirtyRect(child->GetDirtyRect(index));
}

void CLayerImpl::DrawChild(CSprite* child, CSprite* target) const
{
    const CScreenTransform& view = Gfx::GetScreenTransform();
    if (!child->FollowsView() || view.IsIdentity())
    {
        ReportDirtyRects(child);
        child->RedrawIfDirty(target);
        return;
    }
    // Where a scene sprite lands depends on the view: the whole screen is reported.
    ReportWholeScreen();
    child->RedrawThroughView(target, view);
}

void CLayerImpl::RemoveChild(CSprite* child)
{
    ReportWholeScreen();
    CSpriteLayer::RemoveChild(child);
}

void CLayerImpl::HideChild(CSprite* child)
{
    ReportWholeScreen();
    CSpriteLayer::HideChild(child);
}

int CLayerImpl::RedrawIfDirty(CSprite* target)
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    if (children.empty() || children.front()->GetZ() > GetRedrawDepth())
        return 0;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        if ((*child)->GetZ() > GetRedrawDepth())
            continue;
        DrawChild(*child, target);
        SetRedrawDepth((*child)->GetZ());
    }
    LowerRedrawDepth();
    return 1;
}

int CLayerImpl::RenderAll(CSprite* target)
{
    const std::vector<CSprite*>& children = GetVisibleChildren();
    if (children.empty())
        return 0;
    CSpriteLayer::ChildDirty(children.back());
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        DrawChild(*child, target);
        SetRedrawDepth((*child)->GetZ());
    }
    LowerRedrawDepth();
    return 1;
}

void CLayerImpl::Update()
{
    CGfxSurface* screen = Gfx::GetScreen();
    if (!screen)
        return;
    myFullRedraw = true;
    myScreenSprite->Show(screen);
    myScreenSprite->SetRect(screen->GetRect());
    RenderAll(myScreenSprite.get());
    myFullRedraw = false;
}

CScreenLayer::CScreenLayer() : myContainer(std::make_unique<CNullSpriteContainer>()) {}

CScreenLayer::~CScreenLayer()
{
    myContainer.reset();
}

void CScreenLayer::SetContainer(std::unique_ptr<ISpriteContainer> container)
{
    myContainer = container ? std::move(container) : std::make_unique<CNullSpriteContainer>();
}
} // namespace tulk

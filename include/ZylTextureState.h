#ifndef ZYLTEXTURESTATE_H
#define ZYLTEXTURESTATE_H

#include "ZylRenderState.h"
#include "ZylTexture.h"

namespace Zyl
{

// A texture for each of the four texture units; units may be empty in any
// pattern. Along the path from the root to a geometry each unit takes the
// texture of the nearest state that sets it.
class TextureState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int MAX_TEXTURES = 4;

    // Four empty units.
    TextureState ();
    virtual ~TextureState ();

    virtual StateKind GetStateKind () const override { return TEXTURE; }
    // A new state whose every unit holds the texture of the nearest entry
    // of the row that sets it.
    virtual RenderState* SelectFromStack (int iDepth,
        RenderState* const* apkEntry) const override;
    virtual bool IsSelectionOf (int iDepth, RenderState* const* apkEntry) const override;

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // A null texture empties the unit. Units outside 0 .. MAX_TEXTURES - 1
    // are ignored by every operation (and answered with null).
    void SetTexture (int iUnit, Texture* pkTexture);
    Texture* GetTexture (int iUnit) const;
    // Empties the unit; the result keeps the texture it held alive.
    SmartPointer<Texture> RemoveTexture (int iUnit);
    void RemoveAllTextures ();
    int GetTextureQuantity () const;

protected:
    static bool IsUnit (int iUnit) { return 0 <= iUnit && iUnit < MAX_TEXTURES; }
    // The texture of each unit that the row combines into.
    static void CombineRow (int iDepth, RenderState* const* apkEntry,
        Texture* apkTexture[MAX_TEXTURES]);

    SmartPointer<Texture> m_aspkTexture[MAX_TEXTURES];
    // Made by SelectFromStack.
    bool m_bSelection;
};

}

#endif

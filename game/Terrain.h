#ifndef TERRAIN_H
#define TERRAIN_H

#include "ZylNode.h"
#include "ZylRenderer.h"
#include "ZylSmartPointer.h"
#include "ZylVector2.h"
#include "ZylVector3.h"
#include <limits>
#include <string>
#include <vector>

namespace Zyl
{

class HeightGrid;
class Image;
class TerrainPage;
class Tree;

// The ground of a level and everything tied to it: the height field drawn
// as one terrain page, the flat water surface with its drifting texture,
// and the forest, every tree kept in a grid of square cells for radius
// queries. World space is Z up; the ground covers X and Y from 0 to
// WorldExtent. The terrain owns its trees and destroys them with itself.
class Terrain
{
public:
    // Map pixels per side of a level's map image.
    static constexpr int MAP_SIZE = 128;
    // World units between neighbouring height samples.
    static constexpr int SAMPLE_SPACING = 5;
    // Height samples per side of the ground: one more than the map pixels.
    static constexpr int GRID_SIZE = MAP_SIZE + 1;
    // The side of the square world.
    static constexpr int WorldExtent = (int)(5.0 * 128.0);
    // World height of the raw sample 65535 (sample 0 is at height 0).
    static constexpr float MAX_ELEVATION = 5.0f * 256.0f;
    // The raw sample at the height of the water surface.
    static constexpr int WATER_SAMPLE = 600;
    // The answer of GetHeight where there is no ground.
    static constexpr double NO_GROUND = std::numeric_limits<float>::max();
    // The texture of the water surface.
    static constexpr const char* WATER_TEXTURE = ".\\data\\textures\\water\\bluewater.tvi";
    // The image LoadRaw gives its ground.
    static constexpr const char* RAW_GROUND_TEXTURE = "texture.tvi";

    Terrain ();
    ~Terrain ();

    Terrain (const Terrain&) = delete;
    Terrain& operator= (const Terrain&) = delete;

    // Builds the ground from a level's map image through the terrain
    // generator. Throws std::runtime_error when the generator gives no
    // height grid or no texture, and passes on the generator's own errors
    // (missing image, wrong size). The result is Build's.
    bool Generate (const std::string& rkMapImagePath);
    // Builds the ground from a raw height file and the image
    // RAW_GROUND_TEXTURE; false when the file cannot be read.
    bool LoadRaw (const std::string& rkHeightFilePath);
    // The page and the water surface from a GRID_SIZE x GRID_SIZE grid; a
    // grid of any other size is refused (false). A null texture leaves the
    // page untextured.
    bool Build (const HeightGrid& rkGrid, Image* pkTexture);

    // Plants up to two trees in each 20 x 20 cell of the world, on dry ground
    // no higher than iMaxHeight and not too steep, with the engine generator
    // seeded with iSeed.
    void PlaceTrees (int iSeed, int iMaxHeight);

    // Before each frame: simplifies the page for the renderer's camera. The
    // first call also hangs the page, the water and every tree into the root.
    void PrepareDraw (SmartPointer<Renderer> spkRenderer, SmartPointer<Node> spkRoot);

    // The height of the ground at (dX, dY); NO_GROUND without a page and
    // outside the ground (X or Y below 0, at WorldExtent or beyond, or not a
    // number).
    double GetHeight (double dX, double dY) const;
    // The height of the raw sample WATER_SAMPLE; 0 without a page.
    double WaterLevel () const;
    // True when a point on the straight way from rkA towards rkB (checked
    // every half unit horizontally, the last 2 units excluded) lies below
    // the water level; false for points 2 units apart or closer.
    bool WaterBetween (const Vector3& rkA, const Vector3& rkB) const;

    // The first iCount trees of CollectTrees around rkPosition, the rest of
    // the iCount entries null.
    void QueryTrees (Tree** apkOut, int iCount, const Vector3& rkPosition, double dRadius) const;
    // The trees strictly closer than dRadius horizontally, by ascending
    // cell column, then row, then in the order they were placed.
    std::vector<Tree*> CollectTrees (double dX, double dY, double dRadius) const;
    // The trees of one cell in placement order; none outside the grid.
    std::vector<Tree*> GetCellTrees (int iCX, int iCY) const;

    int GetTotalTrees () const { return m_iTotalTrees; }
    int GetLiveTrees () const { return m_iLiveTrees; }
    // Called by a tree when it burns out; the count never goes below 0.
    void DecLiveTrees ();

    // Drifts the water texture along X by 0.02 per second.
    void AnimateWater (double dDt);

    TerrainPage* Page () const { return m_spkPage; }
    Node* WaterNode () const { return m_spkWater; }
    // The water mesh's four texture coordinates; null before Build.
    const Vector2* WaterTexCoords () const { return m_akWaterTexCoords; }
    int Columns () const { return m_iColumns; }
    int Rows () const { return m_iRows; }
    int CellSize () const { return m_iCellSize; }

private:
    // A tree of the grid with its position on the ground plane.
    struct TreeEntry
    {
        Tree* m_pkTree;
        double m_dX;
        double m_dY;
    };

    void BuildPage (const HeightGrid& rkGrid, Image* pkTexture);
    void BuildWater (int iWidth, int iHeight);
    void AttachWaterStates ();

    // Whether the candidate foot of a tree lies on dry, not too steep ground.
    bool IsGoodTreeSpot (const Vector3& rkSpot) const;
    void AddTree (Tree* pkTree, double dX, double dY);
    // Widens the grid so that cell (iCX, iCY) lies well inside it.
    void GrowGrid (int iCX, int iCY);
    // Along one axis, the cells a query of the radius around the coordinate
    // visits, cut to 0 .. iCount - 1; false when none of them is inside.
    bool CellSpan (double dCoordinate, double dRadius, int iCount, int& riFirst,
        int& riLast) const;
    const std::vector<TreeEntry>& Bucket (int iCX, int iCY) const;

    void HangIntoScene (Node* pkRoot, SmartPointer<Camera> spkCamera);
    void AdaptPage (Renderer& rkRenderer, const Camera& rkCamera);

    int m_iColumns;
    int m_iRows;
    int m_iCellSize;
    // Cell (cx, cy) is entry cx * m_iRows + cy.
    std::vector<std::vector<TreeEntry>> m_kBuckets;
    SmartPointer<TerrainPage> m_spkPage;
    SmartPointer<Node> m_spkWater;
    int m_iTotalTrees;
    int m_iLiveTrees;
    // Owned by the water mesh.
    Vector2* m_akWaterTexCoords;
    // Cleared once the page, the water and the trees hang in the scene.
    bool m_bFirstDraw;
};

}

#endif

#ifndef ZYLTERRAINVERTEX_H
#define ZYLTERRAINVERTEX_H

namespace Zyl
{

// The selection record of one sample of a terrain page: whether the sample
// is a vertex of the current mesh, and the (at most two) vertices that must
// be in the mesh whenever this one is, so that enabling a vertex never
// leaves a crack next to it. A plain record; the page holds one per sample.
class TerrainVertex
{
public:
    // No dependents, disabled.
    TerrainVertex ();

    // Enables this vertex and, recursively, every dependent not yet enabled.
    void Enable ();
    // Disables this vertex and, recursively, every dependent still enabled.
    void Disable ();

    // i is 0 or 1 and not validated; null = no dependent.
    TerrainVertex*& Dependent (int i) { return m_apkDependent[i]; }
    TerrainVertex* Dependent (int i) const { return m_apkDependent[i]; }
    bool& Enabled () { return m_bEnabled; }
    bool Enabled () const { return m_bEnabled; }

private:
    TerrainVertex* m_apkDependent[2];
    bool m_bEnabled;
};

}

#endif
